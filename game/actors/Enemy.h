#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "game/actors/Enums.h"
#include "game/actors/IPooledObject.h"

namespace engine {
class BoxBody;
class SceneObject;
}  // namespace engine

namespace game {

class GameManager;
class ResourceManager;

// A robot: regular robots come from the enemy pools, bosses are the three boss
// instances. Every field below the managers is template data.
class Enemy : public engine::Component, public IPooledObject {
public:
  using WEAPON = EnemyWeapon;
  using HEALTH = EnemyHealth;

  static constexpr int SPAWN_HEALTH = 2;  // hits a regular robot takes after a hand-out
  static constexpr int BOSS_HEALTH = 4;   // deflected bullet hits a boss takes

  ResourceManager* resourceMaster = nullptr;
  GameManager* gameMaster = nullptr;
  engine::BoxBody* box = nullptr;  // the robot's own body, found on creation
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
  engine::SceneObject* muzzle = nullptr;  // where its bullets appear
  int32_t health = 0;

  void Awake() override;
  void OnObjectSpawn() override;
  // Readies a boss for a new fight.
  void ResetBoss();

private:
  void ComeAlive();
};

}  // namespace game
