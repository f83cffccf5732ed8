#include "game/actors/Bullet.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/sdk/Haptics.h"
#include "game/core/Wiring.h"
#include "game/core/GameManager.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/SoundManager.h"
#include "game/effects/VibrateController.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {
constexpr const char* BREAK_EFFECT = "Bullet_Break";

void Vibrate(GameManager* gm) {
  if (gm && gm->vibrateController) gm->vibrateController->Vib(Bullet::VIBRATE_MS);
}
}  // namespace

void Bullet::OnEnable() {
  // Every weapon sounds like a rifle as it comes into play.
  if (SoundManager* sound = Existing<SoundManager>()) sound->PlayRifleShotSound();
  isDeflect = true;
  if (bombArea) bombArea->SetActive(false);
}

void Bullet::OnDisable() { StopAllTasks(); }

// A bullet taken over while still active keeps its isDeflect: only a real activation
// clears it. Speed and direction are reset at every hand-out.
void Bullet::OnObjectSpawn() {
  particleMaster = Existing<ParticleManager>();
  speed = OUTBOUND_SPEED;
  goDestroy = true;
}

void Bullet::SetSource(engine::SceneObject* source) {
  shooter = source ? source->ref() : engine::Ref<engine::SceneObject>();
}

engine::Task Bullet::Deactivate() {
  co_await engine::Seconds(0.6f);
  object().SetActive(false);
}

bool Bullet::ShooterGone() const {
  const engine::SceneObject* s = shooter.get();
  return !s || !s->activeInHierarchy();
}

void Bullet::Update() {
  GameManager* gm = Existing<GameManager>();
  if (!gm || !gm->isGameStarted) return;  // bullets hang still while no game runs
  engine::Transform& t = transform();
  const float step = speed * scene().time.deltaTime;
  if (goDestroy) {
    ResourceManager* rm = Existing<ResourceManager>();
    if (rm && rm->bulletTarget) t.LookAt(rm->bulletTarget->transform.position());
    t.Translate(t.forward() * step);
    return;
  }
  engine::SceneObject* back = shooter.get();
  if (back) {
    t.LookAt(back->transform.position());
    t.Translate(t.forward() * step);
  }
  if (ShooterGone()) {
    object().SetActive(false);
    return;
  }
  if (glm::distance(t.position(), back->transform.position()) <= ARRIVAL_DISTANCE) object().SetActive(false);
}

// The first test that matches acts; anything else (a deflected bullet meeting the shield
// or the player, an outbound one meeting a robot, scenery) lets the bullet fly on.
void Bullet::OnContactEnter(engine::SceneObject& other) {
  if (other.CompareTag("Shield") && isDeflect) {
    Deflect(other);
  } else if (other.CompareTag("Player") && goDestroy) {
    HitPlayer(other);
  } else if (other.CompareTag("Enemy") && !goDestroy) {
    HitEnemy(other);
  }
}

void Bullet::Deflect(engine::SceneObject& shield) {
  goDestroy = false;
  deflectStep = scene().time.physicsStepCount;
  isDeflect = false;
  speed = DEFLECT_SPEED;
  GameManager* gm = Existing<GameManager>();
  Vibrate(gm);
  scene().System<engine::HapticsSystem>().Vibrate(DEVICE_VIBRATE_MS);
  if (SoundManager* sound = Existing<SoundManager>()) sound->PlayShieldDeflectSound();
  if (gm) {
    gm->AddCombo();
    gm->SetScorePlayerShield();
  }
  const glm::vec3 at = shield.transform.position();
  ParticleManager* pm = Existing<ParticleManager>();
  if (pm) pm->InstantiateVfx(BREAK_EFFECT, at, BREAK_LIFETIME);
  const int level = ShieldComboLevel(gm ? gm->combo : 1);
  if (UIManager* ui = Existing<UIManager>()) ui->CallDeflect();
  if (pm) pm->CallShieldCombo(level, at);
  // Its robot is already gone: nothing to fly back to.
  if (ShooterGone()) object().SetActive(false);
}

void Bullet::HitPlayer(engine::SceneObject& player) {
  SoundManager* sound = Existing<SoundManager>();
  if (sound) sound->PlayEnemyDieSound();
  if (ParticleManager* pm = Existing<ParticleManager>()) pm->PlayExplode(player.transform.position());
  if (sound) sound->PlayExplosionSound();
  Vibrate(Existing<GameManager>());
  object().SetActive(false);
}

void Bullet::HitEnemy(engine::SceneObject& robot) {
  const glm::vec3 at = robot.transform.position();
  if (bombArea) {
    bombArea->SetActive(true);
    if (particleMaster) particleMaster->PlayExplode(at + glm::vec3(0, 1, 0));
  }
  particleMaster = Existing<ParticleManager>();
  GameManager* gm = Existing<GameManager>();
  if (gm) gm->SetScorePlayerEnemy();
  const int level = ExplodeComboLevel(gm ? gm->combo : 0);
  if (particleMaster) {
    particleMaster->PlayTextComboParticle(level, at + glm::vec3(0, 0, -COMBO_TEXT_BACK));
    particleMaster->CallExplodeCombo(level, at);
  }
  // Read again: the combo may have lapsed while the bullet flew back.
  if (SoundManager* sound = Existing<SoundManager>())
    sound->PlayExplosionCombo(std::min(gm ? gm->combo : 0, MAX_COMBO_SOUND));
  object().SetActive(false);
}

}  // namespace game
