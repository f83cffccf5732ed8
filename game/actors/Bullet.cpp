#include "game/actors/Bullet.h"

#include <glm/geometric.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Arena.h"
#include "game/actors/Enemy.h"
#include "game/core/GameManager.h"
#include "game/core/Outcomes.h"
#include "game/core/Tags.h"
#include "game/core/TemplateParts.h"
#include "game/core/Wiring.h"

namespace game {

void Bullet::OnFirstWake() {
  gameMaster = &Require<GameManager>();
  outcomes_ = &scene().System<Outcomes>();
  arena_ = scene().System<ArenaSlot>().arena;
}

void Bullet::OnWake() {
  // Every weapon sounds like a rifle as it comes into play.
  outcomes_->Push(Outcome::Kind::ShotFired, transform().position());
  isDeflect = true;
  if (auto* blast = Optional(bombArea)) blast->SetSwitchedOn(false);
}

void Bullet::OnSleep() { StopAllTasks(); }

// A bullet taken over while still active keeps its isDeflect: only a real activation
// clears it. Speed and direction are reset at every hand-out.
void Bullet::OnObjectSpawn() {
  speed = OUTBOUND_SPEED;
  goDestroy = true;
}

void Bullet::SetSource(engine::SceneObject* source) {
  shooter = source ? source->ref() : engine::Ref<engine::SceneObject>();
}

engine::Task Bullet::Deactivate() {
  co_await engine::Seconds(0.6f);
  object().SetSwitchedOn(false);
}

bool Bullet::ShooterGone() const {
  const engine::SceneObject* s = shooter.get();
  return !s || !s->liveInTree();
}

void Bullet::Update() {
  if (!gameMaster->isGameStarted()) return;  // bullets hang still while no game runs
  engine::Transform& t = transform();
  const float step = speed * scene().time.deltaTime;
  if (goDestroy) {
    // The aim point comes with the character, which the world loads after its bullets.
    if (engine::SceneObject* aim = Wired(arena_, "world").BulletTarget()) t.LookAt(aim->transform.position());
    t.Translate(t.forward() * step);
    return;
  }
  engine::SceneObject* back = shooter.get();
  if (back) {
    t.LookAt(back->transform.position());
    t.Translate(t.forward() * step);
  }
  if (ShooterGone()) {
    object().SetSwitchedOn(false);
    return;
  }
  if (glm::distance(t.position(), back->transform.position()) <= ARRIVAL_DISTANCE) object().SetSwitchedOn(false);
}

// The first test that matches acts; anything else (a deflected bullet meeting the shield
// or the player, an outbound one meeting a robot, scenery) lets the bullet fly on.
void Bullet::OnContactEnter(engine::SceneObject& other) {
  if (other.HasTag(Tags::SHIELD) && isDeflect) {
    Deflect(other);
  } else if (other.HasTag(Tags::PLAYER) && goDestroy) {
    HitPlayer(other);
  } else if (other.HasTag(Tags::ENEMY) && !goDestroy) {
    HitEnemy(other);
  }
}

void Bullet::Deflect(engine::SceneObject& shield) {
  // Back from where it met the guard: after a long frame the end of its move can be at
  // or behind the body, and the way home would cross it.
  engine::Transform& t = transform();
  t.SetPosition(t.position() + scene().System<engine::PhysicsWorld>().EntryOffset(object()));
  goDestroy = false;
  isDeflect = false;
  speed = DEFLECT_SPEED;
  gameMaster->AddCombo();
  gameMaster->SetScorePlayerShield();
  // The combo already raised: its effects show the grade this deflection reached.
  outcomes_->Push(Outcome::Kind::Deflected, shield.transform.position(), gameMaster->combo());
  // Its robot is already gone: nothing to fly back to.
  if (ShooterGone()) object().SetSwitchedOn(false);
}

void Bullet::HitPlayer(engine::SceneObject& player) {
  outcomes_->Push(Outcome::Kind::PlayerHit, player.transform.position());
  object().SetSwitchedOn(false);
}

// The one place that decides a robot's hit: whichever of the two bodies hears the
// contact first, the robot takes its damage here, after the points for the hit.
void Bullet::HitEnemy(engine::SceneObject& robot) {
  engine::SceneObject* blastArea = Optional(bombArea);
  const bool blast = blastArea != nullptr;
  if (blastArea) blastArea->SetSwitchedOn(true);
  gameMaster->SetScorePlayerEnemy();
  outcomes_->Push(Outcome::Kind::RobotHit, robot.transform.position(), gameMaster->combo(), blast);
  if (Enemy* enemy = robot.Find<Enemy>()) enemy->TakeHit(object().HasTag(Tags::ROCKET));
  object().SetSwitchedOn(false);
}

}  // namespace game
