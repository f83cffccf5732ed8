#include "game/actors/Player.h"

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Arena.h"
#include "game/actors/Bullet.h"
#include "game/actors/Desolve.h"
#include "game/core/Ads.h"
#include "game/core/AnimationNames.h"
#include "game/core/GameManager.h"
#include "game/core/Outcomes.h"
#include "game/core/Screens.h"
#include "game/core/Tags.h"
#include "game/core/UpgradeManager.h"
#include "game/core/Wiring.h"

namespace game {

void Player::OnFirstWake() {
  gameMaster = &Require<GameManager>();
  upgrades_ = &Wired(scene().FindComponent<UpgradeManager>(), "upgrades");
  arena_ = &Wired(scene().System<ArenaSlot>().arena, "world");
}

void Player::ListRequiredParts(PartList& parts) {
  parts.Required("anim", anim);
  parts.Required("shield", shield);
  parts.Required("particle", particle);
  parts.Required("deadParticle", deadParticle);
  parts.Required("meshPlayer", meshPlayer);
  parts.Required("immuneObject", immuneObject);
  parts.Required("desolve", desolve);
  parts.Required("barrier", barrier);
  parts.Required("materialChange", materialChange);
}

void Player::Start() {
  screens_ = &Wired(gameMaster->uiMaster, "screens");
  // The camera the controller was given, the one the camera mover drives.
  if (!cam && gameMaster->cam) cam = gameMaster->cam->Find<engine::Camera>();
}

void Player::TakeScore() { score = gameMaster->score(); }

void Player::SetFlag(const char* flag, bool value) { anim->SetBool(flag, value); }

void Player::HideShield() {
  shield->SetSwitchedOn(false);
  particle->SetSwitchedOn(false);
}

// The barrier goes down with its object, so its state does too: a death or a reset never
// leaves deflections uncounted behind a barrier that is not there, and a barrier taken
// down while closing rises next time in its idle clip instead of finishing the close.
void Player::BarrierOff() {
  isBarrier = false;
  isCounting = false;
  IdleBarrier();
  immuneObject->SetSwitchedOn(false);
}

void Player::ResetPlayer() {
  TakeScore();
  meshPlayer->SetSwitchedOn(true);
  isDeath = false;
  isBoss = false;
  SetFlag(AnimationNames::IS_DEAD, false);
  SetFlag(AnimationNames::IS_IDLE, false);
  SetFlag(AnimationNames::IS_RUN, true);
  HideShield();
  BarrierOff();
  StopAllTasks();
  CallMeshPlayer();
}

void Player::CallMeshPlayer() {
  TakeScore();
  meshPlayer->SetSwitchedOn(true);
  SetFlag(AnimationNames::IS_DEAD, false);
  if (isBoss) {
    SetFlag(AnimationNames::IS_RUN, false);
    SetFlag(AnimationNames::IS_IDLE, true);
  } else {
    SetFlag(AnimationNames::IS_IDLE, false);
    SetFlag(AnimationNames::IS_RUN, true);
  }
}

bool Player::CallBarrier() {
  if (immuneObject->liveInTree()) return false;  // still closing
  Bduration = upgrades_->barrierDuration;
  isBarrier = true;
  isCounting = true;
  immuneObject->SetSwitchedOn(true);
  return true;
}

void Player::IdleBarrier() { barrier->Play(AnimationNames::IDLE_BARRIER); }

void Player::BlinkingBarrier() { barrier->Play(AnimationNames::BIG_SHIELD); }

void Player::BarrierDuration() { Bduration -= scene().time.deltaTime; }

void Player::CallDead() { StartTask(CallParticleDeadPlayer()); }

engine::Task Player::CallParticleDeadPlayer() {
  deadParticle->SetSwitchedOn(true);
  co_await engine::RealSeconds(DEAD_PARTICLE_TIME);
  deadParticle->SetSwitchedOn(false);
}

void Player::StopCallDead() { desolve->StopParticle(); }

void Player::ResetForRevive() { isDeath = false; }

void Player::Update() {
  const float dt = scene().time.deltaTime;

  t = TintIndex(gameMaster->combo());
  const std::span<const engine::Material> looks = arena_->CharacterLooks();
  if (t >= 0 && static_cast<size_t>(t) < looks.size()) materialChange->material = looks[static_cast<size_t>(t)];

  const float stageEnd = static_cast<float>(gameMaster->stageCheck());
  engine::Transform& tr = transform();
  if (!isDeath && score < stageEnd && gameMaster->isGameStarted()) {
    tr.Translate(tr.forward() * (RUN_SPEED * dt));
  } else if (!gameMaster->isGameStarted() && !isDeath && !gameMaster->isGameEnded()) {
    // Waiting on the menus: the camera's views are taken from where the character rests.
    SetFlag(AnimationNames::IS_DEAD, false);
    SetFlag(AnimationNames::IS_RUN, false);
    SetFlag(AnimationNames::IS_IDLE, true);
    vecCam = tr.position();
  }

  if (isBarrier && gameMaster->isGameStarted()) {
    if (Bduration < BARRIER_CLOSING) {
      isBarrier = false;
      isCounting = false;
      BlinkingBarrier();
    } else if (isCounting) {
      BarrierDuration();
    }
  }

  if (!gameMaster->isGameStarted() || gameMaster->isGameEnded() || score >= stageEnd) return;
  score = gameMaster->RunDistance(dt);
  if (score >= stageEnd - GameManager::BOSS_DISTANCE && !isBoss) {
    isBoss = true;
    SetFlag(AnimationNames::IS_DEAD, false);
    SetFlag(AnimationNames::IS_RUN, false);
    gameMaster->StartBoss();
    return;
  }
  if (isBoss && score >= stageEnd) SetFlag(AnimationNames::IS_IDLE, true);
}

void Player::OnContactEnter(engine::SceneObject& other) {
  if (!other.HasTag(Tags::BULLET) && !other.HasTag(Tags::ROCKET)) return;
  // Only a shot on its way in hurts: one sent back, even one sent back in this very step
  // after a long move carried it through the shield into the body, flies home harmless.
  if (const auto* bullet = other.Find<Bullet>(); bullet && !bullet->goDestroy) return;
  // One hit ends the character until a reset or revive: several bullets in one step
  // would otherwise open the revive offer and end the game at once, or end it twice.
  if (isDeath) return;
  Die();
  // The hit plays again before what it opens (the revive offer or the result screen).
  screens_->ReplayHit(other);
}

void Player::Die() {
  isDeath = true;
  SetFlag(AnimationNames::IS_DEAD, true);
  SetFlag(AnimationNames::IS_RUN, false);
  SetFlag(AnimationNames::IS_IDLE, false);
  gameMaster->Die();
  scene().System<Outcomes>().Push(Outcome::Kind::PlayerDown, transform().position());
  HideShield();
  BarrierOff();
}

}  // namespace game
