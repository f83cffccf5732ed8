#pragma once
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SingletonComponent.h"
#include "engine/time/Task.h"
#include "engine/time/TaskQueue.h"
#include "game/core/Outcome.h"
#include "game/effects/EffectPool.h"

namespace engine {
class SceneObject;
}

namespace game {

class SoundManager;

// The game's visual effects, in three kinds:
//  - four shared one-shots (explosion, muzzle flashes, shield hit) made once at boot and
//    only moved and toggled afterwards;
//  - combo-graded effects (levels 1..4), a copy per event that switches itself off when
//    spent and is handed out again later;
//  - named one-offs, queued and started at most one a frame, switched off after their
//    lifetime and handed out again later.
// The effects of play come from the frame's outcomes.
class ParticleManager : public engine::SingletonComponent<ParticleManager>, public OutcomeReader {
public:
  static constexpr const char* PARTICLE = "Prefabs/Particles/";
  static constexpr int COMBO_SLOTS = 5;                        // indices 0..4; callers use 1..4
  static constexpr float EXPLODE_TIME = 0.75f;                 // real seconds
  static constexpr float ONE_SHOT_TIME = 0.5f;                 // real seconds, muzzle flashes and shield hit
  static constexpr float TEXT_HEIGHT = 4.0f;                   // units the combo text floats above its hit
  static constexpr const char* BREAK_EFFECT = "Bullet_Break";  // a deflected bullet's shards
  static constexpr float BREAK_LIFETIME = 2.0f;                // seconds the shards live
  static constexpr float COMBO_TEXT_BACK = 5;                  // the combo text shows this far before the robot (-z)
  static constexpr float BLAST_HEIGHT = 1;                     // units above the robot a shot's blast explodes

  // ((combo - 1) mod 4) + 1: the shield effect cycles through its four grades.
  static int ShieldComboLevel(int combo) { return ((combo - 1) % 4) + 1; }
  // The combo held to 1..4: the kill effects top out at the fourth grade.
  static int ExplodeComboLevel(int combo) { return combo > 3 ? 4 : (combo <= 0 ? 1 : combo); }

  // The shared one-shot instances, made by PreLoad and inactive when idle.
  engine::SceneObject* explode = nullptr;
  engine::SceneObject* bazookaFront = nullptr;
  engine::SceneObject* bazookaBehind = nullptr;
  engine::SceneObject* shieldHit = nullptr;
  // The latest copy of each combo level; weak handles, as anything may destroy a copy.
  std::array<engine::Ref<engine::SceneObject>, COMBO_SLOTS> shieldCombo{};
  std::array<engine::Ref<engine::SceneObject>, COMBO_SLOTS> explodeCombo{};
  std::array<engine::Ref<engine::SceneObject>, COMBO_SLOTS> textParticleComb{};
  // Parent of the shared and combo-graded copies; set by the scene, or made under this
  // object by PreLoad when the scene leaves it empty.
  engine::SceneObject* ParticleTemp = nullptr;
  engine::TaskQueue queueTasks;  // named-effect requests not started yet

  ParticleManager();
  void OnFirstWake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void Read(std::span<const Outcome> outcomes) override;

  engine::Task PreLoad();

  void CallShieldCombo(int32_t combo, glm::vec3 pos);
  void CallExplodeCombo(int32_t combo, glm::vec3 pos);
  void PlayTextComboParticle(int32_t combo, glm::vec3 pos);

  void PlayExplode(glm::vec3 pos);
  void PlayBazookaHead(glm::vec3 pos);
  void PlayBazookaBack(glm::vec3 pos);
  void PlayShieldBash(glm::vec3 pos);

  void InstantiateVfx(std::string id, glm::vec3 vec, float lifeTime);

private:
  // The switch-offs still due for one shared instance, earliest first. Every call owes
  // one, and each one switches the instance off when it falls due, even if a later call
  // restarted it in between: there is only one instance. Kept as real-time deadlines
  // checked each frame rather than a task per call, so playing allocates nothing.
  struct OneShot {
    static constexpr int CAPACITY = 32;
    std::array<double, CAPACITY> due{};
    int first = 0;
    int count = 0;
    void Push(double when);
  };

  void PlayOnce(engine::SceneObject* instance, OneShot& pending, glm::vec3 pos, float seconds, const char* what);
  void SwitchOffDue(engine::SceneObject* instance, OneShot& pending, double now);
  enum ComboKind { SHIELD_COMBO, EXPLODE_COMBO, TEXT_COMBO, COMBO_KINDS };
  engine::SceneObject* CallCombo(ComboKind kind, int32_t combo, glm::vec3 pos,
                                 std::array<engine::Ref<engine::SceneObject>, COMBO_SLOTS>& slots);
  EffectPool& NamedPool(std::string_view id);
  engine::Task SpawnVfx(std::string id, glm::vec3 vec, float lifeTime);
  void ShowDeflection(const Outcome& o);
  void ShowRobotHit(const Outcome& o);

  OneShot explodeDue_, frontDue_, behindDue_, shieldHitDue_;
  std::vector<EffectPool> comboPools_;  // COMBO_SLOTS a kind, by kind then level
  std::vector<EffectPool> namedPools_;  // one for each id asked for
  SoundManager* sound_ = nullptr;       // the explosion's sound
};

}  // namespace game
