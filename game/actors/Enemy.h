#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/actors/Enums.h"
#include "game/actors/IPooledObject.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Animator;
class BoxBody;
class SceneObject;
}  // namespace engine

namespace game {

class GameManager;
class ParticleManager;
class Arena;

// A robot: regular robots come from the enemy pools, bosses are the three boss
// instances. It fires at the rhythm of its shooting animation, takes damage only from
// deflected bullets and rockets, and dies through its death animation, which dissolves
// it and puts it back in its pool. Every field below the managers is template data.
class Enemy : public engine::Component, public IPooledObject, public TemplateParts {
public:
  using WEAPON = EnemyWeapon;
  using HEALTH = EnemyHealth;

  static constexpr int SPAWN_HEALTH = 2;  // hits a regular robot takes after a hand-out
  static constexpr int BOSS_HEALTH = 4;   // deflected bullet hits a boss takes
  static constexpr int ROCKET_DAMAGE = 2;
  static constexpr float BOSS_PHASE_LIGHT_SPEED = 15;  // units per second: light robots rush the boss fight

  Arena* arena = nullptr;                     // taken when made
  GameManager* gameMaster = nullptr;          // taken when made
  ParticleManager* particleMaster = nullptr;  // kept for the templates; nothing reads it
  engine::BoxBody* box = nullptr;             // the robot's own body, found on creation
  std::vector<engine::SceneObject*> smokeParticle;
  engine::SceneObject* deadParticle = nullptr;
  Enums::ENEMY enemyType = Enums::ENEMY::LIGHT;
  WEAPON bulletType = WEAPON::RED;
  HEALTH preHealth = HEALTH::ONE;
  bool canShoot = true;
  float speed = 0;  // units per second along -z
  bool isDeath = false;
  int32_t temp = 0;  // the template's weapon key, captured at the first activation
  bool isFirst = true;
  engine::SceneObject* body = nullptr;
  engine::SceneObject* target = nullptr;  // aim point that deflected bullets home on
  engine::Animator* anim = nullptr;       // bool flags "Death" and "Shoot"
  engine::SceneObject* muzzle = nullptr;  // where its bullets appear
  int32_t health = 0;

  void OnFirstWake() override;
  void OnWake() override;
  void Start() override;
  void Update() override;
  void OnSleep() override;
  void OnContactEnter(engine::SceneObject& other) override;

  void OnObjectSpawn() override;
  void ListRequiredParts(PartList& parts) override;
  // Readies a boss for a new fight.
  void ResetBoss();
  // A revive: a robot silenced by a shot it tried while the game was over may fire again.
  void ResetForRevive();
  // A deflected bullet (or, with `rocket`, a deflected rocket or bomb) struck this robot.
  // Only the bullet calls it: the shot decides the hit, the robot its damage.
  void TakeHit(bool rocket);

  // Called from the robot's animation, through StayRobot or FlyingRobot.
  void StartShoot();
  void CancelShoot();
  void Shoot();
  void Deactive();

private:
  void ComeAlive();
  void HealthFromGrade();
  void Kill();
  bool isBoss() const { return enemyType == Enums::ENEMY::BOSS; }

  bool handedOut_ = false;  // a pool or the boss spawn has readied it at least once
};

}  // namespace game
