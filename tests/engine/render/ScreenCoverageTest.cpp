#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/ParticleGlow.h"
#include "engine/render/Primitives.h"
#include "engine/render/ScreenCoverage.h"

using namespace engine;

namespace {

const glm::ivec2 kViewport{540, 960};
constexpr double kScreen = 540.0 * 960.0;

// A camera at the origin looking along +z, as the view matrix of identity says.
DrawList::View Ahead() { return DrawList::View{}; }

// The side in pixels of something `size` units across, face on at `distance`.
double Side(double size, double distance) {
  return size / (distance * std::tan(glm::radians(30.0))) * kViewport.y * 0.5;
}

DrawList::Item Box(glm::vec3 at, glm::vec3 scale) {
  DrawList::Item item;
  item.mesh = PrimitiveMesh(PrimitiveType::Box);
  item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
  return item;
}

struct MeshCase {
  const char* what;
  glm::vec3 at, scale;
  double screens;  // expected, in screens' worth
};

class MeshCoverage : public testing::TestWithParam<MeshCase> {};

// Only faces turned to the camera count (the others are culled), and only what lies in
// front of the near plane and inside the viewport.
TEST_P(MeshCoverage, CountsWhatIsRasterised) {
  DrawList list;
  list.items.push_back(Box(GetParam().at, GetParam().scale));
  EXPECT_NEAR(ScreenCoverage::Meshes(list, Ahead(), kViewport) / kScreen, GetParam().screens, 0.002) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MeshCoverage,
    testing::Values(
        MeshCase{"face on: its front face alone", {0, 0, 10}, {1, 1, 1}, Side(1, 9.5) * Side(1, 9.5) / kScreen},
        MeshCase{"around the camera: all back faces", {0, 0, 0}, {10, 10, 10}, 0.0},
        MeshCase{"behind the camera", {0, 0, -10}, {1, 1, 1}, 0.0},
        MeshCase{"a wall wider than the view: clipped to one screen", {0, 0, 5}, {1000, 1000, 1}, 1.0}));

TEST(ScreenCoverage, AddsEveryItemDrawnAndSkipsInvisibleOnes) {
  DrawList list;
  list.items.push_back(Box({0, 0, 10}, {1, 1, 1}));
  list.items.push_back(Box({0, 0, 10}, {1, 1, 1}));
  const double two = ScreenCoverage::Meshes(list, Ahead(), kViewport);
  list.items.push_back(Box({0, 0, 10}, {1, 1, 1}));
  list.items.back().material.alpha = 0;  // not drawn
  EXPECT_NEAR(ScreenCoverage::Meshes(list, Ahead(), kViewport), two, 1e-6);
  EXPECT_NEAR(two, 2 * Side(1, 9.5) * Side(1, 9.5), two * 0.002);
}

// As drawn: a square facing the camera, shrunk to where its glow still changes a pixel.
TEST(ScreenCoverage, ParticlesAreTheSquaresTheirGlowShowsIn) {
  DrawList list;
  list.particles.push_back({{0, 0, 10}, 2.0f, {1, 1, 1, 1}});
  list.particles.push_back({{0, 0, -10}, 2.0f, {1, 1, 1, 1}});      // behind: nothing
  list.particles.push_back({{0, 0, 10}, 2.0f, {1, 1, 1, 0.001f}});  // too faint to change a pixel
  const double side = Side(2.0 * ParticleGlow::VisibleShare({1, 1, 1, 1}), 10);
  EXPECT_NEAR(ScreenCoverage::Particles(list, Ahead(), kViewport), side * side, 1.0);
}

struct GlowCase {
  glm::vec4 color;
  float share;
};

// The glow adds colour × alpha × 1.6 × (1 - r)²: the share is where that is half an 8-bit step.
TEST(ParticleGlow, ShowsWhereItChangesAnEightBitPixel) {
  for (const GlowCase c :
       {GlowCase{{1, 1, 1, 1}, 0.965f}, GlowCase{{0.2f, 1, 0.4f, 0.1f}, 0.889f}, GlowCase{{1, 0.5f, 0, 0.01f}, 0.650f},
        GlowCase{{1, 1, 1, 0.0012f}, 0.0f}, GlowCase{{0, 0, 0, 1}, 0.0f}}) {
    const float share = ParticleGlow::VisibleShare(c.color);
    EXPECT_NEAR(share, c.share, 0.002f) << c.color.w;
    if (share > 0) {  // at that radius the glow is half a step of the brightest channel
      const float brightest = std::max({c.color.x, c.color.y, c.color.z}) * c.color.w;
      EXPECT_NEAR(brightest * ParticleGlow::kPeak * (1 - share) * (1 - share) * 255.0f, 0.5f, 1e-3f);
    }
  }
}

}  // namespace
