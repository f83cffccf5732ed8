#pragma once
#include <glm/vec2.hpp>

namespace engine {

// An axis-aligned rectangle; y grows upwards like the canvas and the screen.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  glm::vec2 size() const { return max - min; }
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  // The lower and left edges belong to the rectangle, the upper and right ones do not,
  // so a point on the seam of two touching buttons hits only one of them.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

}  // namespace engine
