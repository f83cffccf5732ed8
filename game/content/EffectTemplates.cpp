#include "game/content/EffectTemplates.h"

#include <algorithm>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

using engine::ParticleSystem;
using engine::SceneObject;

namespace {

constexpr const char* PARTICLE = "Prefabs/Particles/";
constexpr int LEVELS = 4;

// Additive particles: the alpha is brightness, so a fade to alpha 0 is a fade to black.
constexpr glm::vec3 WHITE{1.0f, 1.0f, 1.0f};
constexpr glm::vec3 FLAME{1.0f, 0.55f, 0.12f};
constexpr glm::vec3 EMBER{1.0f, 0.22f, 0.05f};
constexpr glm::vec3 SPARK_YELLOW{1.0f, 0.9f, 0.35f};
constexpr glm::vec3 SHIELD_CYAN{0.2f, 0.9f, 1.0f};
constexpr glm::vec3 SMOKE{0.35f, 0.32f, 0.3f};
// Combo levels 1..4 climb from cool to hot, the way the combo itself builds up.
constexpr glm::vec3 LEVEL_COLOURS[LEVELS] = {
    {0.2f, 0.9f, 1.0f},   // cyan
    {0.35f, 1.0f, 0.4f},  // green
    {1.0f, 0.8f, 0.2f},   // gold
    {1.0f, 0.3f, 0.85f},  // magenta
};

// How one emitter looks; the defaults are a short all-round burst of sparks.
struct Emitter {
  int burst = 20;
  float rate = 0;      // particles a second after the burst
  float duration = 0;  // seconds the stream runs
  float spread = 180;  // degrees around the emitter's forward
  float radius = 0;    // units
  float minSpeed = 2, maxSpeed = 6;
  float minLife = 0.3f, maxLife = 0.6f;
  float startSize = 0.5f, endSize = 0.05f;
  glm::vec3 gravity{0.0f};
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{0.0f};
  glm::vec3 euler{0.0f};  // degrees: which way forward points
  glm::vec3 offset{0.0f};
};

// Seconds until the last particle of `e` is gone.
float SpanOf(const Emitter& e) { return (e.rate > 0 ? e.duration : 0.0f) + e.maxLife; }

ParticleSystem* AddEmitter(SceneObject& root, const std::string& name, const Emitter& e) {
  SceneObject* node = root.AddChild(name);
  node->tag = "Particle";
  node->transform.localPosition = e.offset;
  node->transform.SetLocalEulerAngles(e.euler);
  auto* ps = node->AddComponent<ParticleSystem>();
  ps->burstCount = e.burst;
  ps->rate = e.rate;
  ps->duration = e.duration;
  ps->maxParticles = e.burst + static_cast<int>(e.rate * (e.duration + e.maxLife)) + 1;
  ps->spread = e.spread;
  ps->radius = e.radius;
  ps->minSpeed = e.minSpeed;
  ps->maxSpeed = e.maxSpeed;
  ps->minLifetime = e.minLife;
  ps->maxLifetime = e.maxLife;
  ps->startSize = e.startSize;
  ps->endSize = e.endSize;
  ps->gravity = e.gravity;
  ps->startColor = e.startColor;
  ps->endColor = e.endColor;
  return ps;
}

glm::vec4 Lit(glm::vec3 colour, float brightness = 1.0f) { return glm::vec4(colour, brightness); }

// --- The shared one-shots: shown for 0.75 s (explosion) or 0.5 s by the manager -------

void BuildExplosion(SceneObject& root) {
  root.tag = "Particle";
  Emitter core;
  core.burst = 14;
  core.minSpeed = 0.5f, core.maxSpeed = 2.0f;
  core.minLife = 0.25f, core.maxLife = 0.45f;
  core.startSize = 2.4f, core.endSize = 0.6f;
  core.startColor = Lit(WHITE), core.endColor = Lit(FLAME, 0);
  AddEmitter(root, "Core", core);
  Emitter fire;
  fire.burst = 48;
  fire.minSpeed = 3, fire.maxSpeed = 9;
  fire.minLife = 0.3f, fire.maxLife = 0.65f;
  fire.startSize = 1.1f, fire.endSize = 0.15f;
  fire.gravity = {0, -4, 0};
  fire.startColor = Lit(SPARK_YELLOW), fire.endColor = Lit(EMBER, 0);
  AddEmitter(root, "Fire", fire);
  Emitter smoke;
  smoke.burst = 10;
  smoke.spread = 60, smoke.euler = {-90, 0, 0};  // rises
  smoke.minSpeed = 0.8f, smoke.maxSpeed = 2.0f;
  smoke.minLife = 0.4f, smoke.maxLife = 0.7f;
  smoke.startSize = 1.4f, smoke.endSize = 2.4f;
  smoke.startColor = Lit(SMOKE, 0.5f), smoke.endColor = Lit(SMOKE, 0);
  AddEmitter(root, "Smoke", smoke);
}

// A cone of flame along the emitter's forward: ahead of the muzzle or out of its back.
void BuildMuzzle(SceneObject& root, float yaw, float length) {
  root.tag = "Particle";
  Emitter flash;
  flash.burst = 18;
  flash.spread = 18, flash.euler = {0, yaw, 0};
  flash.minSpeed = 5 * length, flash.maxSpeed = 11 * length;
  flash.minLife = 0.1f, flash.maxLife = 0.3f;
  flash.startSize = 0.7f, flash.endSize = 0.1f;
  flash.startColor = Lit(SPARK_YELLOW), flash.endColor = Lit(FLAME, 0);
  AddEmitter(root, "Flash", flash);
  Emitter puff;
  puff.burst = 8;
  puff.spread = 35, puff.euler = {0, yaw, 0};
  puff.minSpeed = 1, puff.maxSpeed = 3 * length;
  puff.minLife = 0.25f, puff.maxLife = 0.45f;
  puff.startSize = 0.6f, puff.endSize = 1.2f;
  puff.startColor = Lit(SMOKE, 0.45f), puff.endColor = Lit(SMOKE, 0);
  AddEmitter(root, "Puff", puff);
}

void BuildShieldHit(SceneObject& root) {
  root.tag = "Particle";
  Emitter ring;
  ring.burst = 30;
  ring.minSpeed = 4, ring.maxSpeed = 8;
  ring.minLife = 0.15f, ring.maxLife = 0.4f;
  ring.startSize = 0.45f, ring.endSize = 0.05f;
  ring.startColor = Lit(WHITE), ring.endColor = Lit(SHIELD_CYAN, 0);
  AddEmitter(root, "Ring", ring);
  Emitter glow;
  glow.burst = 4;
  glow.minSpeed = 0, glow.maxSpeed = 0.3f;
  glow.minLife = 0.2f, glow.maxLife = 0.35f;
  glow.startSize = 2.2f, glow.endSize = 0.8f;
  glow.startColor = Lit(SHIELD_CYAN, 0.8f), glow.endColor = Lit(SHIELD_CYAN, 0);
  AddEmitter(root, "Glow", glow);
}

// --- The combo-graded copies: one per event, each removes itself ------------------------

// Sparks off the shield: more, faster and hotter with each level.
Emitter DeflectSparks(int level) {
  Emitter e;
  e.burst = 14 + 10 * level;
  e.minSpeed = 3 + level, e.maxSpeed = 7 + 2.0f * level;
  e.minLife = 0.2f, e.maxLife = 0.45f + 0.05f * level;
  e.startSize = 0.35f + 0.08f * level, e.endSize = 0.04f;
  e.gravity = {0, -3, 0};
  e.startColor = Lit(WHITE), e.endColor = Lit(LEVEL_COLOURS[level - 1], 0);
  return e;
}

Emitter DeflectFlash(int level) {
  Emitter e;
  e.burst = 2 + level;
  e.minSpeed = 0, e.maxSpeed = 0.4f;
  e.minLife = 0.15f, e.maxLife = 0.3f;
  e.startSize = 1.6f + 0.5f * level, e.endSize = 0.4f;
  e.startColor = Lit(LEVEL_COLOURS[level - 1]), e.endColor = Lit(LEVEL_COLOURS[level - 1], 0);
  return e;
}

// Robot explosions grow with the combo: a bigger fireball, more debris, and from
// level 3 a ring of the level's colour.
Emitter ComboFire(int level) {
  Emitter e;
  e.burst = 30 + 18 * level;
  e.minSpeed = 3, e.maxSpeed = 7 + 2.5f * level;
  e.minLife = 0.35f, e.maxLife = 0.6f + 0.1f * level;
  e.startSize = 1.0f + 0.25f * level, e.endSize = 0.15f;
  e.gravity = {0, -5, 0};
  e.startColor = Lit(SPARK_YELLOW), e.endColor = Lit(EMBER, 0);
  e.offset = {0, 1, 0};
  return e;
}

Emitter ComboCore(int level) {
  Emitter e;
  e.burst = 8 + 3 * level;
  e.minSpeed = 0.5f, e.maxSpeed = 2.0f + 0.5f * level;
  e.minLife = 0.25f, e.maxLife = 0.5f;
  e.startSize = 2.0f + 0.6f * level, e.endSize = 0.5f;
  e.startColor = Lit(WHITE), e.endColor = Lit(FLAME, 0);
  e.offset = {0, 1, 0};
  return e;
}

Emitter ComboRing(int level) {
  Emitter e;
  e.burst = 24 + 12 * level;
  e.spread = 8, e.euler = {-90, 0, 0};  // a flat-ish fan that opens upwards
  e.minSpeed = 8, e.maxSpeed = 10 + 2.0f * level;
  e.minLife = 0.3f, e.maxLife = 0.55f;
  e.startSize = 0.5f, e.endSize = 0.05f;
  e.startColor = Lit(LEVEL_COLOURS[level - 1]), e.endColor = Lit(LEVEL_COLOURS[level - 1], 0);
  e.offset = {0, 1, 0};
  return e;
}

// The combo mark above a kill: one rising column of glints per level, side by side, so
// the level reads at a glance.
Emitter TextColumn(int level, int column) {
  Emitter e;
  e.burst = 6;
  e.rate = 40, e.duration = 0.35f;
  e.spread = 10, e.euler = {-90, 0, 0};
  e.minSpeed = 2.5f, e.maxSpeed = 4.0f;
  e.minLife = 0.35f, e.maxLife = 0.6f;
  e.startSize = 0.5f, e.endSize = 0.1f;
  e.startColor = Lit(WHITE), e.endColor = Lit(LEVEL_COLOURS[level - 1], 0);
  const float spacing = 0.9f;
  e.offset = {(static_cast<float>(column) - static_cast<float>(level - 1) * 0.5f) * spacing, 0, 0};
  return e;
}

std::vector<Emitter> ShieldDeflect(int level) { return {DeflectSparks(level), DeflectFlash(level)}; }

std::vector<Emitter> ExplosionCombo(int level) {
  std::vector<Emitter> parts{ComboFire(level), ComboCore(level)};
  if (level >= 3) parts.push_back(ComboRing(level));
  return parts;
}

std::vector<Emitter> ComboText(int level) {
  std::vector<Emitter> parts;
  for (int c = 0; c < level; ++c) parts.push_back(TextColumn(level, c));
  return parts;
}

float Lifetime(const std::vector<Emitter>& parts) {
  float span = 0;
  for (const Emitter& e : parts) span = std::max(span, SpanOf(e));
  return span;
}

// A combo copy is made for every event and nothing else removes it: it is destroyed as
// soon as its last particle is gone, counted in game time like the particles themselves.
void RegisterCombo(engine::Resources& resources, const std::string& base, std::vector<Emitter> (*parts)(int)) {
  for (int level = 1; level <= LEVELS; ++level) {
    const std::vector<Emitter> emitters = parts(level);
    const float life = ComboEffectLifetime(level);
    resources.Register(PARTICLE + base + std::to_string(level), [emitters, life](SceneObject& root) {
      root.tag = "Particle";
      for (size_t i = 0; i < emitters.size(); ++i) AddEmitter(root, "Emitter" + std::to_string(i), emitters[i]);
      root.scene().Destroy(&root, life);
    });
  }
}

void BuildBulletBreak(SceneObject& root) {
  root.tag = "Particle";
  Emitter shards;
  shards.burst = 16;
  shards.minSpeed = 2, shards.maxSpeed = 6;
  shards.minLife = 0.3f, shards.maxLife = 0.7f;
  shards.startSize = 0.3f, shards.endSize = 0.05f;
  shards.gravity = {0, -9, 0};
  shards.startColor = Lit(WHITE), shards.endColor = Lit(SHIELD_CYAN, 0);
  AddEmitter(root, "Shards", shards);
}

}  // namespace

float ComboEffectLifetime(int level) {
  level = std::clamp(level, 1, LEVELS);
  const float span =
      std::max({Lifetime(ShieldDeflect(level)), Lifetime(ExplosionCombo(level)), Lifetime(ComboText(level))});
  // Margin: the burst leaves a frame after the copy is made, and a few more frames are cheap.
  return span + 0.25f;
}

void RegisterEffectTemplates(engine::Resources& resources) {
  const std::string p = PARTICLE;
  // The shared one-shots are parked hidden; the manager shows them.
  resources.Register(p + "Bazooka_Explosion", BuildExplosion, false);
  resources.Register(
      p + "Bazooka_Shoot_Particle", [](SceneObject& root) { BuildMuzzle(root, 0, 1.0f); }, false);
  resources.Register(
      p + "Bazooka_Shoot_Particle_Back", [](SceneObject& root) { BuildMuzzle(root, 180, 0.6f); }, false);
  resources.Register(p + "ShieldHit", BuildShieldHit, false);

  RegisterCombo(resources, "ShieldDeflect", ShieldDeflect);
  RegisterCombo(resources, "ExplosionCombo", ExplosionCombo);
  RegisterCombo(resources, "ComboParticleText", ComboText);

  resources.Register(p + "Bullet_Break", BuildBulletBreak);
}

}  // namespace game
