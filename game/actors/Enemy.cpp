#include "game/actors/Enemy.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxBody.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Arena.h"
#include "game/actors/Player.h"
#include "game/core/AnimationNames.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/core/Wiring.h"

namespace game {

namespace {
// Robots face down the track towards the runner as they come into play.
constexpr glm::vec3 kSpawnLookPoint{0, 0, 1};
}  // namespace

void Enemy::OnFirstWake() {
  gameMaster = &Require<GameManager>();
  arena = &Wired(scene().System<ArenaSlot>().arena, "world");
  box = Find<engine::BoxBody>();
}

void Enemy::ListRequiredParts(PartList& parts) {
  parts.Required("target", target);
  parts.Required("anim", anim);
  parts.Required("muzzle", muzzle);
}

void Enemy::HealthFromGrade() {
  switch (preHealth) {
    case HEALTH::ONE:
      health = 1;
      break;
    case HEALTH::TWO:
      health = 2;
      break;
    case HEALTH::THREE:
      health = 3;
      break;
    case HEALTH::FOUR:
      break;  // no health of its own
  }
}

// Before OnObjectSpawn when a pool hands the robot out.
void Enemy::OnWake() {
  if (isFirst) {
    temp = static_cast<int32_t>(bulletType);
    isFirst = false;
  }
  if (!isBoss()) HealthFromGrade();
  const Player* runner = arena->Runner();
  if (!runner) return;  // still loading: the character comes after the robots
  engine::Random& random = scene().random;
  const bool restorable = temp >= static_cast<int32_t>(WEAPON::RED) && temp <= static_cast<int32_t>(WEAPON::PURPLE);
  switch (enemyType) {
    case Enums::ENEMY::HEAVY:
    case Enums::ENEMY::MINION: {
      const int r = random.Range(0, 6);
      speed = r == 0 ? 0.0f : (r <= 3 ? 4.0f : 8.0f);
      break;
    }
    case Enums::ENEMY::LIGHT: {
      // One appearance in four is a bomber; it changes back only to a colour weapon.
      const bool bossPhase = runner->isBoss;
      if (random.Range(0, 4) == 0) {
        bulletType = WEAPON::BOMB;
        speed = bossPhase ? 3.0f : 0.0f;
      } else {
        speed = bossPhase ? BOSS_PHASE_LIGHT_SPEED : 8.0f;
        if (restorable) bulletType = static_cast<WEAPON>(temp);
      }
      break;
    }
    case Enums::ENEMY::BOSS:
      break;
  }
}

// The first-frame health rule belongs to the load: the loader makes every robot active
// and puts it away a physics step later. Whether Start still falls inside that window
// depends on how the frame's physics steps line up, so a robot already readied for play
// keeps the health it was handed out with.
void Enemy::Start() {
  if (handedOut_) return;
  if (isBoss())
    health = 2;
  else
    HealthFromGrade();
}

void Enemy::Update() {
  if (!gameMaster->isGameStarted() || isBoss() || isDeath) return;
  engine::Transform& t = transform();
  glm::vec3 p = t.position();
  if (const Player* runner = arena->Runner()) {
    const glm::vec3 at = runner->transform().position();
    t.LookAt({at.x, p.y, at.z});
  }
  // Along -z whatever the facing.
  p.z -= speed * scene().time.deltaTime;
  t.SetPosition(p);
}

// Put away mid-dissolve (a fallen boss, a revive, the end of a game), the death effect
// would otherwise stay on and burst at the robot's next appearance.
void Enemy::OnSleep() {
  anim->SetBool(AnimationNames::DEATH, false);
  anim->SetBool(AnimationNames::SHOOT, false);
  if (auto* effect = Optional(deadParticle)) effect->SetSwitchedOn(false);
}

// Runs after the pool has placed and activated the robot, so the health set here is
// the one it enters play with, whatever its template grade.
void Enemy::OnObjectSpawn() {
  if (isBoss()) {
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

void Enemy::ResetForRevive() {
  if (canShoot || isDeath) return;  // never silenced, or on its way out
  canShoot = true;
  // The silenced volley ended without lowering its flag (that needs canShoot), so its
  // clip would hold the last frame; lowered, the walk comes round and fires again.
  anim->SetBool(AnimationNames::SHOOT, false);
}

void Enemy::ComeAlive() {
  handedOut_ = true;
  transform().LookAt(kSpawnLookPoint);
  isDeath = false;
  canShoot = true;
  if (box) box->enabled = true;
  target->SetSwitchedOn(true);
}

void Enemy::StartShoot() {
  if (canShoot) anim->SetBool(AnimationNames::SHOOT, true);
}

void Enemy::CancelShoot() {
  if (canShoot) anim->SetBool(AnimationNames::SHOOT, false);
}

void Enemy::Shoot() {
  if (gameMaster->isGameEnded()) {
    canShoot = false;  // silent until its next spawn
    return;
  }
  if (!canShoot) return;
  const glm::vec3 at = muzzle->transform.position();
  const glm::quat none(1, 0, 0, 0);
  // Its own aim point as the source: a deflected bullet flies back here.
  if (isBoss())
    arena->SpawnBossBullet(at, none, target);
  else
    arena->SpawnBullet(static_cast<int>(bulletType), at, none, target);
}

void Enemy::Deactive() {
  if (auto* effect = Optional(deadParticle)) effect->SetSwitchedOn(false);
  target->SetSwitchedOn(false);
  object().SetSwitchedOn(false);
}

// The death animation takes it from here: the dissolve, then Deactive.
void Enemy::Kill() {
  canShoot = false;
  anim->SetBool(AnimationNames::DEATH, true);
  isDeath = true;
  target->SetSwitchedOn(false);
  if (box) box->enabled = false;
}

void Enemy::OnContactEnter(engine::SceneObject& other) {
  if (other.HasTag(Tags::DESPAWNER)) Deactive();  // passed the runner: away at once, without the death animation
}

void Enemy::TakeHit(bool rocket) {
  if (!isLiveAndEnabled()) return;
  if (rocket && isBoss()) return;  // rockets do not harm a boss
  // A dying robot takes no more hits: two bullets on a boss in one step would win twice.
  if (isDeath) return;
  if (enemyType == Enums::ENEMY::LIGHT) {
    Kill();
    return;
  }
  health -= rocket ? ROCKET_DAMAGE : 1;
  if (health > 0) return;
  Kill();
  if (isBoss()) {
    arena->DespawnEnemy();
    gameMaster->DefeatBoss();
  }
}

}  // namespace game
