#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Task.h"
#include "game/actors/IPooledObject.h"

namespace engine {
class SceneObject;
}

namespace game {

class ParticleManager;

// A projectile: homes on the player's aim point and, once deflected by the shield,
// flies back to the robot that fired it, striking the first robot it touches. Handed
// out by the bullet pools; deflected bullets are the only thing that harms robots, so
// the combo, points and effects of a deflection and of a kill start here.
class Bullet : public engine::Component, public IPooledObject {
public:
  static constexpr float OUTBOUND_SPEED = 20;       // units per second, flying at the player
  static constexpr float DEFLECT_SPEED = 60;        // units per second, flying back
  static constexpr float ARRIVAL_DISTANCE = 0.01f;  // units from the shooter that count as arrived
  static constexpr int VIBRATE_MS = 50;
  static constexpr int DEVICE_VIBRATE_MS = 100;  // the device's own short buzz after a deflection
  static constexpr float BREAK_LIFETIME = 2.0f;  // seconds the "Bullet_Break" effect lives
  static constexpr float COMBO_TEXT_BACK = 5;    // the combo text shows this far before the robot (-z)
  static constexpr int MAX_COMBO_SOUND = 7;

  ParticleManager* particleMaster = nullptr;
  // The aim point of the robot that fired this bullet. A weak handle: robots outlive
  // bullets in play, but a handle never dangles whatever the content does.
  engine::Ref<engine::SceneObject> shooter;
  float speed = OUTBOUND_SPEED;             // units per second
  bool goDestroy = true;                    // outbound, harmful to the player
  bool isDeflect = true;                    // the shield may still deflect it
  int64_t deflectStep = -1;                 // the physics step in which the shield sent it back
  engine::SceneObject* bombArea = nullptr;  // blast shown on a robot hit; template data

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnContactEnter(engine::SceneObject& other) override;

  void OnObjectSpawn() override;
  void SetSource(engine::SceneObject* source);
  // Puts the bullet away 0.6 s (game time) later. Nothing in the game starts it.
  engine::Task Deactivate();

  // ((combo - 1) mod 4) + 1: the shield effect cycles through its four grades.
  static int ShieldComboLevel(int combo) { return ((combo - 1) % 4) + 1; }
  // The combo held to 1..4: the kill effects top out at the fourth grade.
  static int ExplodeComboLevel(int combo) { return combo > 3 ? 4 : (combo <= 0 ? 1 : combo); }

private:
  bool ShooterGone() const;
  void Deflect(engine::SceneObject& shield);
  void HitPlayer(engine::SceneObject& player);
  void HitEnemy(engine::SceneObject& robot);
};

}  // namespace game
