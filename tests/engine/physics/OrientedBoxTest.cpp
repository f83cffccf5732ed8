#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>
#include <utility>

#include "engine/physics/BoxPath.h"
#include "engine/physics/OrientedBox.h"

using engine::OrientedBox;

namespace {

OrientedBox Box(glm::vec3 center, glm::vec3 size = glm::vec3(1.0f), glm::quat rotation = glm::quat(1, 0, 0, 0)) {
  OrientedBox box;
  box.center = center;
  box.axes = glm::mat3_cast(rotation);
  box.halfExtents = 0.5f * size;
  return box;
}

glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST(OrientedBox, SeparatingAxisTestCases) {
  const glm::quat tilted = AboutY(45) * glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0));
  struct Case {
    const char* name;
    OrientedBox b;  // against a unit box at the origin
    bool overlap;
  };
  const Case cases[] = {
      {"apart", Box({1.5f, 0, 0}), false},
      {"faces touching count as a contact", Box({1.0f, 0, 0}), true},
      {"overlapping", Box({0.9f, 0.3f, -0.2f}), true},
      {"45 degrees beside: a corner reaches in", Box({1.2f, 0, 0}, glm::vec3(1), AboutY(45)), true},
      {"45 degrees beside: a broadphase pair only", Box({1.22f, 0, 0}, glm::vec3(1), AboutY(45)), false},
      {"45 degrees on the diagonal: the bounds overlap, the boxes do not",
       Box({1.1f, 0, 1.1f}, glm::vec3(1), AboutY(45)), false},
      {"long thin box along the diagonal: only the turned box reaches",
       Box({1.2f, 0, 1.2f}, {4, 0.2f, 0.2f}, AboutY(-45)), true},
      {"the same box unturned", Box({1.2f, 0, 1.2f}, {4, 0.2f, 0.2f}), false},
      {"edges crossing: only an edge-edge axis separates", Box({0, 0.9f, 1.2f}, glm::vec3(1), tilted), false},
      {"flat box lying on a face", Box({0, 0.5f, 0}, {3, 0, 3}), true},
      {"one box inside the other", Box({0.1f, 0, 0}, glm::vec3(0.2f)), true},
  };
  const OrientedBox unit = Box(glm::vec3(0));
  for (const Case& c : cases) {
    EXPECT_EQ(engine::Overlap(unit, c.b), c.overlap) << c.name;
    EXPECT_EQ(engine::Overlap(c.b, unit), c.overlap) << c.name << " (swapped)";
  }
}

TEST(OrientedBox, SweptTestFindsPassesBetweenTwoPlacements) {
  const OrientedBox shield = Box({0, 0, 0}, {3, 3, 0.5f});
  const glm::quat turned = AboutY(30);
  struct Case {
    const char* name;
    OrientedBox bullet;  // where it ends
    glm::vec3 motion;    // how far it came
    bool met;
  };
  const Case cases[] = {
      {"straight through", Box({0, 0, 1.5f}, glm::vec3(0.5f)), {0, 0, 3}, true},
      {"a turned bullet through a corner", Box({1.2f, 1.2f, 2}, glm::vec3(0.5f), turned), {0, 0, 4}, true},
      {"beside the shield", Box({2.5f, 0, 1.5f}, glm::vec3(0.5f)), {0, 0, 3}, false},
      {"stopping short", Box({0, 0, -0.6f}, glm::vec3(0.5f)), {0, 0, 1}, false},
      {"moving away", Box({0, 0, 3}, glm::vec3(0.5f)), {0, 0, 1}, false},
      {"diagonally across an edge", Box({2, 0, 1}, glm::vec3(0.5f)), {2, 0, 2}, true},
      {"past a corner: the swept bounds overlap, the path not", Box({3, 0, 0}, glm::vec3(0.5f)), {2, 0, 2}, false},
      {"no motion is the plain test", Box({0, 0, 0.5f}, glm::vec3(0.5f)), {0, 0, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SweptOverlap(shield, c.bullet, c.motion), c.met) << c.name;
}

// Halfway along a step's path: a slide is a straight line, a turn about a pivot keeps to
// its arc, and a turn with a slide along its axis does both.
TEST(BoxPath, HalfwayAlongASlideATurnAndATurnWithASlide) {
  const glm::vec3 pivot(2, 0, 5);
  const glm::vec3 arm(0, 0, 1.3f);  // the box's centre from the pivot before the turn
  struct Case {
    const char* name;
    float yaw;          // degrees about y over the whole step
    float rise;         // along y over the whole step
    glm::vec3 slide;    // besides the turn (only with no turn)
    glm::vec3 halfway;  // the centre expected at s = 0.5
  };
  const Case cases[] = {
      {"a slide", 0, 0, {3, 0, -4}, pivot + arm + glm::vec3(1.5f, 0, -2)},
      {"a quarter turn about the pivot", 90, 0, {}, pivot + AboutY(45) * arm},
      {"most of a half turn about the pivot", 150, 0, {}, pivot + AboutY(75) * arm},
      {"a turn while rising", 90, 2, {}, pivot + AboutY(45) * arm + glm::vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    const glm::quat turn = AboutY(c.yaw);
    const OrientedBox from = Box(pivot + arm, {3, 2.4f, 0.4f});
    const OrientedBox to = Box(pivot + turn * arm + glm::vec3(0, c.rise, 0) + c.slide, {3, 2.4f, 0.4f}, turn);
    const OrientedBox half = engine::BoxPath{from, to}.At(0.5f);
    EXPECT_NEAR(glm::distance(half.center, c.halfway), 0.0f, 1e-4f) << c.name;
    const glm::mat3 expected = glm::mat3_cast(AboutY(c.yaw / 2));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(glm::distance(half.axes[k], expected[k]), 0.0f, 1e-4f) << c.name;
  }
}

// An independent judge: two convex solids meet exactly when an edge of one meets the other
// (a corner inside it, or the edge crossing it). Each edge is clipped against the other
// box's three slabs.
bool EdgeMeetsBox(glm::vec3 from, glm::vec3 to, const OrientedBox& box) {
  float lo = 0.0f, hi = 1.0f;
  for (int k = 0; k < 3; ++k) {
    const float start = glm::dot(from - box.center, box.axes[k]);
    const float travel = glm::dot(to - from, box.axes[k]);
    const float h = box.halfExtents[k];
    if (travel == 0.0f) {
      if (std::abs(start) > h) return false;
      continue;
    }
    float enter = (-h - start) / travel, leave = (h - start) / travel;
    if (enter > leave) std::swap(enter, leave);
    lo = std::max(lo, enter);
    hi = std::min(hi, leave);
    if (lo > hi) return false;
  }
  return true;
}

bool AnEdgeMeets(const OrientedBox& a, const OrientedBox& b) {
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 p = a.center;
    for (int k = 0; k < 3; ++k) p += a.axes[k] * (corner & (1 << k) ? a.halfExtents[k] : -a.halfExtents[k]);
    for (int k = 0; k < 3; ++k) {
      if (corner & (1 << k)) continue;  // each edge once: from its lower corner along axis k
      if (EdgeMeetsBox(p, p + a.axes[k] * (2.0f * a.halfExtents[k]), b)) return true;
    }
  }
  return false;
}

TEST(OrientedBox, AgreesWithAnEdgeByEdgeJudgeOnRandomBoxes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> extent(0.05f, 1.5f);
  auto randomBox = [&] {
    glm::quat q(unit(random), unit(random), unit(random), unit(random));
    if (glm::length(q) < 0.1f) q = glm::quat(1, 0, 0, 0);
    return Box(glm::vec3(unit(random), unit(random), unit(random)),
               glm::vec3(extent(random), extent(random), extent(random)), glm::normalize(q));
  };
  // Cases within a hair of touching are skipped: there the two may round differently.
  int compared = 0, overlapping = 0;
  for (int i = 0; i < 4000; ++i) {
    const OrientedBox a = randomBox();
    OrientedBox b = randomBox();
    OrientedBox shrunk = b, grown = b;
    shrunk.halfExtents *= 0.99f;
    grown.halfExtents *= 1.01f;
    const bool verdict = engine::Overlap(a, b);
    if (engine::Overlap(a, shrunk) != engine::Overlap(a, grown)) continue;
    ASSERT_EQ(verdict, AnEdgeMeets(a, b) || AnEdgeMeets(b, a)) << "case " << i;
    ++compared;
    overlapping += verdict;
  }
  EXPECT_GT(compared, 3500);
  EXPECT_GT(overlapping, compared / 5) << "both outcomes are well represented";
  EXPECT_LT(overlapping, compared * 4 / 5);
}

}  // namespace
