/*
 * Shows the effects of play, driven by the outcomes that Read receives and by direct calls. Shared
 * instances are switched on at once and leave a deadline that Update later acts on. Combo effects
 * come straight from a pool per kind and level, while named ones wait in a queue from which Update
 * starts one task a frame. PreLoad must have made the shared instances before they can play, and
 * Start must run before an explosion can sound.
 */
#include "game/effects/ParticleManager.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Scene.h"
#include "game/actors/Vanish.h"
#include "game/core/Outcomes.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"

namespace game {

using engine::SceneObject;

namespace {
constexpr double kTimeEpsilon = 1e-6;  // the scheduler's tolerance for accumulated frame times
constexpr const char* EXPLODE_PATH = "Prefabs/Particles/Bazooka_Explosion";
constexpr const char* FRONT_PATH = "Prefabs/Particles/Bazooka_Shoot_Particle";
constexpr const char* BEHIND_PATH = "Prefabs/Particles/Bazooka_Shoot_Particle_Back";
constexpr const char* SHIELD_HIT_PATH = "Prefabs/Particles/ShieldHit";
// By ComboKind.
constexpr const char* COMBO_PATHS[] = {"Prefabs/Particles/ShieldDeflect", "Prefabs/Particles/ExplosionCombo",
                                       "Prefabs/Particles/ComboParticleText"};
}  // namespace

ParticleManager::ParticleManager() {
  comboPools_.reserve(COMBO_KINDS * COMBO_SLOTS);
  // The pools are laid out kind after kind, five levels each, which CallCombo's index relies on:
  // kind 1 at level 3 is pool 1 x 5 + 3 = 8, ExplosionCombo3.
  for (const char* base : COMBO_PATHS)
    for (int level = 0; level < COMBO_SLOTS; ++level) comboPools_.emplace_back(base + std::to_string(level));
}

void ParticleManager::OneShot::Push(double when) {
  if (count == CAPACITY) {
    // More calls in flight than slots: the newest switch-off takes the place of the last
    // one kept, so the instance still goes off, at worst a little later than it would.
    due[static_cast<size_t>((first + count - 1) % CAPACITY)] = when;
    return;
  }
  // The deadlines form a ring: with first at 30 and 5 waiting, the new one lands in slot 35 mod 32
  // = 3.
  due[static_cast<size_t>((first + count) % CAPACITY)] = when;
  ++count;
}

void ParticleManager::OnFirstWake() { scene().System<Outcomes>().AddReader(*this); }

void ParticleManager::Start() { sound_ = &Require<SoundManager>(); }

void ParticleManager::OnDestroy() {
  if (auto* outcomes = scene().FindSystem<Outcomes>()) outcomes->RemoveReader(*this);
}

void ParticleManager::Read(std::span<const Outcome> outcomes) {
  for (const Outcome& o : outcomes) {
    switch (o.kind) {
      case Outcome::Kind::Deflected:
        ShowDeflection(o);
        break;
      case Outcome::Kind::RobotHit:
        ShowRobotHit(o);
        break;
      case Outcome::Kind::PlayerHit:
        PlayExplode(o.at);
        break;
      default:
        break;
    }
  }
}

void ParticleManager::ShowDeflection(const Outcome& o) {
  // The shards pass through the queue and appear on a later physics step, while the graded effect
  // shows at once. Its level wraps, so a combo of 6 gives level 2.
  InstantiateVfx(BREAK_EFFECT, o.at, BREAK_LIFETIME);
  CallShieldCombo(ShieldComboLevel(o.combo), o.at);
}

void ParticleManager::ShowRobotHit(const Outcome& o) {
  if (o.blast) PlayExplode(o.at + glm::vec3(0, BLAST_HEIGHT, 0));
  const int level = ExplodeComboLevel(o.combo);
  // PlayTextComboParticle adds its own height on top of this shift: a robot at (2, 0, 30) gets its
  // text at (2, 4, 25).
  PlayTextComboParticle(level, o.at + glm::vec3(0, 0, -COMBO_TEXT_BACK));
  CallExplodeCombo(level, o.at);
}

void ParticleManager::Update() {
  // Real time, as in PlayOnce, so the one-shots still end while game time is slowed or stopped.
  const double now = scene().time.unscaledTime;
  SwitchOffDue(explode, explodeDue_, now);
  SwitchOffDue(bazookaFront, frontDue_, now);
  SwitchOffDue(bazookaBehind, behindDue_, now);
  SwitchOffDue(shieldHit, shieldHitDue_, now);

  // Named effects come in bursts from collisions: start one request a frame, in order.
  if (!queueTasks.empty()) StartTask(queueTasks.PopFront());
}

engine::Task ParticleManager::PreLoad() {
  // The scene may leave the parent unset: the copies then gather under this object.
  if (!ParticleTemp) ParticleTemp = object().AddChild("ParticleTemp");
  auto make = [this](const char* path) -> SceneObject* {
    engine::Resources& resources = scene().resources;
    SceneObject* copy = resources.BuildObject(resources.Find(path), ParticleTemp);
    // A failed build leaves the pointer null, which PlayOnce reports and SwitchOffDue skips.
    if (!copy) {
      scene().log.Error(std::string("ParticleManager: cannot load '") + path + "'");
      return nullptr;
    }
    copy->SetSwitchedOn(false);
    return copy;
  };
  explode = make(EXPLODE_PATH);
  bazookaFront = make(FRONT_PATH);
  co_await engine::NextPhysicsStep();
  bazookaBehind = make(BEHIND_PATH);
  shieldHit = make(SHIELD_HIT_PATH);
  co_await engine::NextPhysicsStep();
}

SceneObject* ParticleManager::CallCombo(ComboKind kind, int32_t combo, glm::vec3 pos,
                                        std::array<engine::Ref<SceneObject>, COMBO_SLOTS>& slots) {
  // Both the pool index and the slot index come from this level, so it is checked before either is
  // used.
  if (combo < 0 || combo >= COMBO_SLOTS) {
    scene().log.Error(std::string("ParticleManager: combo level ") + std::to_string(combo) + " out of range for " +
                      COMBO_PATHS[kind]);
    return nullptr;
  }
  EffectPool& pool = comboPools_[static_cast<size_t>(kind * COMBO_SLOTS + combo)];
  SceneObject* copy = pool.Take(scene(), ParticleTemp);
  if (!copy) return nullptr;  // Resources wrote the debug line
  // The copy held before is left to play out and switch itself off.
  slots[static_cast<size_t>(combo)] = copy->ref();
  // Placed before it is switched on, so a reused copy does not start at its old spot. A freshly
  // built one may be active already.
  copy->transform.SetPosition(pos);
  if (!copy->switchedOn()) copy->SetSwitchedOn(true);
  return copy;
}

void ParticleManager::CallShieldCombo(int32_t combo, glm::vec3 pos) {
  CallCombo(SHIELD_COMBO, combo, pos, shieldCombo);
}

void ParticleManager::CallExplodeCombo(int32_t combo, glm::vec3 pos) {
  CallCombo(EXPLODE_COMBO, combo, pos, explodeCombo);
}

void ParticleManager::PlayTextComboParticle(int32_t combo, glm::vec3 pos) {
  CallCombo(TEXT_COMBO, combo, pos + glm::vec3(0, TEXT_HEIGHT, 0), textParticleComb);
}

void ParticleManager::PlayOnce(SceneObject* instance, OneShot& pending, glm::vec3 pos, float seconds,
                               const char* what) {
  if (!instance) {
    scene().log.Error(std::string("ParticleManager: ") + what + " played before the preload made it");
    return;
  }
  instance->transform.SetPosition(pos);
  instance->SetSwitchedOn(true);
  // Each shared instance gets the same duration on every call, so its deadlines are pushed in
  // ascending order, as SwitchOffDue needs.
  pending.Push(scene().time.unscaledTime + seconds);
}

void ParticleManager::SwitchOffDue(SceneObject* instance, OneShot& pending, double now) {
  bool off = false;
  // Every deadline that has passed is taken off, but the instance is switched off just once.
  // Explosions at 10.0 and 10.5 fall due at 10.75 and 11.25, so the first deadline also ends the
  // restarted one.
  while (pending.count > 0 && now + kTimeEpsilon >= pending.due[static_cast<size_t>(pending.first)]) {
    pending.first = (pending.first + 1) % OneShot::CAPACITY;
    --pending.count;
    off = true;
  }
  if (off && instance) instance->SetSwitchedOn(false);
}

void ParticleManager::PlayExplode(glm::vec3 pos) {
  // Off first, so a running explosion starts over at the new place.
  if (explode) explode->SetSwitchedOn(false);
  PlayOnce(explode, explodeDue_, pos, EXPLODE_TIME, "explosion");
  if (explode) sound_->PlayExplosionSound();
}

void ParticleManager::PlayBazookaHead(glm::vec3 pos) {
  PlayOnce(bazookaFront, frontDue_, pos, ONE_SHOT_TIME, "front muzzle flash");
}

void ParticleManager::PlayBazookaBack(glm::vec3 pos) {
  PlayOnce(bazookaBehind, behindDue_, pos, ONE_SHOT_TIME, "rear muzzle flash");
}

void ParticleManager::PlayShieldBash(glm::vec3 pos) {
  PlayOnce(shieldHit, shieldHitDue_, pos, ONE_SHOT_TIME, "shield hit");
}

void ParticleManager::InstantiateVfx(std::string id, glm::vec3 vec, float lifeTime) {
  // Created now, started by the per-frame pass.
  queueTasks.Push(SpawnVfx(std::move(id), vec, lifeTime));
}

EffectPool& ParticleManager::NamedPool(std::string_view id) {
  const std::string_view folder(PARTICLE);
  for (EffectPool& pool : namedPools_) {
    const std::string_view path(pool.path());
    if (path.size() == folder.size() + id.size() && path.substr(folder.size()) == id) return pool;
  }
  // Growing the vector can move the pools, so the returned reference holds only until the next new
  // id. SpawnVfx uses it at once, with no wait in between.
  return namedPools_.emplace_back(std::string(folder) + std::string(id));
}

// The id is taken by value because the task outlives the call that made it: the coroutine keeps
// its own copy across the wait.
engine::Task ParticleManager::SpawnVfx(std::string id, glm::vec3 vec, float lifeTime) {
  co_await engine::NextPhysicsStep();
  SceneObject* copy = NamedPool(id).Take(scene(), nullptr);
  if (!copy) co_return;  // Resources wrote the debug line
  copy->transform.SetPosition(vec);
  copy->transform.SetRotation(glm::quat(1, 0, 0, 0));
  // Switched off after its lifetime, to be handed out again.
  if (auto* vanish = copy->Find<Vanish>()) {
    // A reused copy keeps the Vanish it was given the first time, so only the delay is renewed;
    // adding one at each reuse would pile them up.
    vanish->delay = lifeTime;
    if (!copy->switchedOn()) copy->SetSwitchedOn(true);
  } else {
    if (!copy->switchedOn()) copy->SetSwitchedOn(true);
    copy->Add<Vanish>(lifeTime);
  }
}

}  // namespace game
