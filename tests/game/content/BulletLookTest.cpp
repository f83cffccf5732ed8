// Bullets told apart without colour: each weapon's shape, and how far apart the colours
// stay for the three kinds of colour blindness.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/content/WorldTemplates.h"

namespace {

struct Look {
  engine::MeshPtr mesh;
  glm::vec3 scale;
  glm::vec3 colour;
};

Look CoreOf(engine::Scene& scene, int key) {
  engine::SceneObject* bullet =
      scene.resources.Instantiate(scene.resources.Find("Prefabs/Bullet/Bullet" + std::to_string(key)), nullptr);
  // The brightest-drawn part: the core (orb, hull or band), not a halo or flame.
  Look best{};
  float glow = -1;
  for (size_t i = 0; i < bullet->childCount(); ++i) {
    auto* r = bullet->Child(i)->GetComponent<engine::MeshRenderer>();
    if (!r || r->material.alpha < 1 || r->material.emissive.x + r->material.emissive.y + r->material.emissive.z <= glow)
      continue;
    glow = r->material.emissive.x + r->material.emissive.y + r->material.emissive.z;
    best = {r->mesh, bullet->Child(i)->transform.localScale, r->material.color};
  }
  return best;
}

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
constexpr float kSimulations[3][3][3] = {
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}},
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}},
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};
constexpr const char* kNames[] = {"protanopia", "deuteranopia", "tritanopia"};

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

glm::vec3 Lab(glm::vec3 rgb) {
  const float x = (0.4124f * rgb.x + 0.3576f * rgb.y + 0.1805f * rgb.z) / 0.95047f;
  const float y = 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z;
  const float z = (0.0193f * rgb.x + 0.1192f * rgb.y + 0.9505f * rgb.z) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

glm::vec3 Seen(glm::vec3 colour, int kind) {
  const glm::vec3 l(Linear(colour.x), Linear(colour.y), Linear(colour.z));
  glm::vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(
        kSimulations[kind][i][0] * l.x + kSimulations[kind][i][1] * l.y + kSimulations[kind][i][2] * l.z, 0.0f, 1.0f);
  return Lab(out);
}

TEST(BulletLook, EveryWeaponHasItsOwnShapeAndTheColoursStayApartForColourBlindPlayers) {
  engine::Scene scene;
  game::RegisterWorldTemplates(scene.resources);
  std::vector<Look> looks;
  for (int key = 1; key <= 7; ++key) looks.push_back(CoreOf(scene, key));
  for (size_t a = 0; a < looks.size(); ++a)
    for (size_t b = a + 1; b < looks.size(); ++b)
      EXPECT_FALSE(looks[a].mesh == looks[b].mesh && looks[a].scale == looks[b].scale)
          << "bullets " << a + 1 << " and " << b + 1 << " have the same silhouette";

  // The smallest CIE76 distance between any two weapons' bullet colours, as each kind
  // of colour blindness sees them. Shape carries the difference below about 10; this
  // guards the palette from getting any closer than it is.
  constexpr float kLeast = 5.0f;
  for (int kind = 0; kind < 3; ++kind) {
    float least = 1e9f;
    size_t pa = 0, pb = 0;
    for (size_t a = 0; a < looks.size(); ++a)
      for (size_t b = a + 1; b < looks.size(); ++b) {
        if (looks[a].colour == looks[b].colour) continue;  // the same colour, told apart by shape
        const glm::vec3 d = Seen(looks[a].colour, kind) - Seen(looks[b].colour, kind);
        const float distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (distance < least) least = distance, pa = a + 1, pb = b + 1;
      }
    std::printf("%s: smallest distance %.1f, between bullets %zu and %zu\n", kNames[kind], least, pa, pb);
    EXPECT_GE(least, kLeast) << kNames[kind] << ": bullets " << pa << " and " << pb;
  }
}

}  // namespace
