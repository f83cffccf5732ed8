#pragma once
#include <glm/glm.hpp>

namespace engine {

// A box in world space: its centre, its three unit axes (the columns of `axes`) and half
// its edge lengths along them.
struct OrientedBox {
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};
  glm::vec3 halfExtents{0.5f};

  // The world-aligned bounds that enclose the box.
  void Bounds(glm::vec3& min, glm::vec3& max) const {
    const glm::vec3 reach =
        glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y + glm::abs(axes[2]) * halfExtents.z;
    min = center - reach;
    max = center + reach;
  }
};

// Separating-axis test over the 15 axes of two boxes (3 faces of each, 9 edge crossings).
// Boxes that only touch overlap: a contact is a distance of zero or less.
bool Overlap(const OrientedBox& a, const OrientedBox& b);

// Whether the boxes meet at any moment while `b` moves in a straight line by `motion`
// (relative to `a`) to reach its place; both keep their orientation. Without motion this is
// Overlap. When they meet, `entry` (if given) is the part of the motion done when they first
// touch: 0 if they already overlapped at its start, 1 if only at its end.
bool SweptOverlap(const OrientedBox& a, const OrientedBox& b, const glm::vec3& motion, float* entry = nullptr);

}  // namespace engine
