#include "game/actors/Enemy.h"

#include "engine/physics/BoxBody.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace {
// Robots face down the track towards the runner as they come into play.
constexpr glm::vec3 kSpawnLookPoint{0, 0, 1};
}  // namespace

void Enemy::Awake() { box = GetComponent<engine::BoxBody>(); }

// Runs after the pool has placed and activated the robot, so the health set here is
// the one it enters play with, whatever its template grade.
void Enemy::OnObjectSpawn() {
  if (enemyType == Enums::ENEMY::BOSS) {
    ResetBoss();
    return;
  }
  health = SPAWN_HEALTH;
  ComeAlive();
}

void Enemy::ResetBoss() {
  health = BOSS_HEALTH;
  ComeAlive();
}

void Enemy::ComeAlive() {
  transform().LookAt(kSpawnLookPoint);
  isDeath = false;
  canShoot = true;
  if (box) box->enabled = true;
  if (target) target->SetActive(true);
}

}  // namespace game
