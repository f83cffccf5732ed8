#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Near-parallel edges make a crossed axis almost zero; this keeps its projected radii from
// vanishing, so rounding cannot invent a separation.
constexpr float kParallelEpsilon = 1e-6f;

// The part of the step (0: start of the motion, 1: its end) in which the boxes overlap on
// every axis tested so far.
struct Window {
  float lo = 0.0f;
  float hi = 1.0f;

  // `distance` is the centres' distance along an axis at the end; at the start it was
  // `distance - travel`.
  bool Keep(float distance, float travel, float radius) {
    if (travel == 0.0f) return std::abs(distance) <= radius;
    const float start = distance - travel;
    float enter = (-radius - start) / travel;
    float leave = (radius - start) / travel;
    if (enter > leave) std::swap(enter, leave);
    lo = std::max(lo, enter);
    hi = std::min(hi, leave);
    return lo <= hi;
  }
};

// Everything is expressed in a's frame: R turns b's axes into it, t is b's centre in it.
template <bool kSwept>
bool Test(const OrientedBox& a, const OrientedBox& b, const glm::vec3& motion, float* entry) {
  float r[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(a.axes[i], b.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + kParallelEpsilon;
    }
  }
  const glm::vec3 offset = b.center - a.center;
  const float t[3] = {glm::dot(offset, a.axes[0]), glm::dot(offset, a.axes[1]), glm::dot(offset, a.axes[2])};
  float m[3] = {0.0f, 0.0f, 0.0f};
  if constexpr (kSwept) {
    for (int i = 0; i < 3; ++i) m[i] = glm::dot(motion, a.axes[i]);
  }
  const glm::vec3& ea = a.halfExtents;
  const glm::vec3& eb = b.halfExtents;
  Window window;
  auto keep = [&](float distance, float travel, float radius) {
    if constexpr (kSwept) {
      return window.Keep(distance, travel, radius);
    } else {
      (void)travel;
      return std::abs(distance) <= radius;
    }
  };

  for (int i = 0; i < 3; ++i) {  // a's faces
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (!keep(t[i], m[i], ea[i] + rb)) return false;
  }
  for (int j = 0; j < 3; ++j) {  // b's faces
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    const float travel = m[0] * r[0][j] + m[1] * r[1][j] + m[2] * r[2][j];
    if (!keep(distance, travel, ra + eb[j])) return false;
  }
  for (int i = 0; i < 3; ++i) {  // a's edge i crossed with b's edge j
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      const float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const float travel = m[i2] * r[i1][j] - m[i1] * r[i2][j];
      if (!keep(distance, travel, ra + rb)) return false;
    }
  }
  if (entry) *entry = window.lo;
  return true;
}

}  // namespace

bool Overlap(const OrientedBox& a, const OrientedBox& b) { return Test<false>(a, b, glm::vec3(0.0f), nullptr); }

bool SweptOverlap(const OrientedBox& a, const OrientedBox& b, const glm::vec3& motion, float* entry) {
  if (motion == glm::vec3(0.0f)) return Test<false>(a, b, motion, entry);
  return Test<true>(a, b, motion, entry);
}

}  // namespace engine
