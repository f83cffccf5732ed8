// Bullets told apart without colour: each weapon's shape, and how far apart the template
// colours stay for the three kinds of colour blindness (the drawn pixels are checked
// again where a window can be opened).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/content/WorldTemplates.h"
#include "game/core/GameManager.h"
#include "tests/game/support/QuietManagers.h"
#include "tests/support/ColourVision.h"

namespace {

namespace cv = colour_vision;

struct Look {
  engine::MeshPtr mesh;
  glm::vec3 scale;
  glm::vec3 colour;
};

Look CoreOf(engine::Scene& scene, int key) {
  engine::SceneObject* bullet =
      scene.resources.BuildObject(scene.resources.Find("Prefabs/Bullet/Bullet" + std::to_string(key)), nullptr);
  // The brightest-drawn part: the core (orb, hull or band), not a halo or flame.
  Look best{};
  float glow = -1;
  for (size_t i = 0; i < bullet->childCount(); ++i) {
    auto* r = bullet->Child(i)->Find<engine::MeshRenderer>();
    if (!r || r->material.alpha < 1 || r->material.emissive.x + r->material.emissive.y + r->material.emissive.z <= glow)
      continue;
    glow = r->material.emissive.x + r->material.emissive.y + r->material.emissive.z;
    best = {r->mesh, bullet->Child(i)->transform.localScale, r->material.color};
  }
  return best;
}

TEST(BulletLook, EveryWeaponHasItsOwnShapeAndTheColoursStayApartForColourBlindPlayers) {
  testing_support::QuietManagers quiet;
  engine::Scene scene;
  quiet.Wire(*scene.CreateObject("Managers"));  // bullets play under the controller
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
  for (int kind = 0; kind < cv::KIND_COUNT; ++kind) {
    float least = 1e9f;
    size_t pa = 0, pb = 0;
    for (size_t a = 0; a < looks.size(); ++a)
      for (size_t b = a + 1; b < looks.size(); ++b) {
        if (looks[a].colour == looks[b].colour) continue;  // the same colour, told apart by shape
        const float distance = cv::Distance(cv::Seen(looks[a].colour, static_cast<cv::Kind>(kind)),
                                            cv::Seen(looks[b].colour, static_cast<cv::Kind>(kind)));
        if (distance < least) least = distance, pa = a + 1, pb = b + 1;
      }
    std::printf("%s: smallest distance %.1f, between bullets %zu and %zu\n", cv::NAMES[kind], least, pa, pb);
    EXPECT_GE(least, kLeast) << cv::NAMES[kind] << ": bullets " << pa << " and " << pb;
  }
}

}  // namespace
