#include "engine/physics/BoxPath.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {

namespace {
// Below this (the sine of half the angle) a turn is too small to place an axis through:
// the centre slides in a straight line.
constexpr float kSmallestTurn = 1e-4f;
}  // namespace

OrientedBox BoxPath::At(float s) const {
  if (s <= 0.0f) return from;
  if (s >= 1.0f) return to;
  OrientedBox box;
  box.halfExtents = glm::mix(from.halfExtents, to.halfExtents, s);
  const glm::vec3 travel = to.center - from.center;
  glm::quat turn = glm::quat_cast(to.axes * glm::transpose(from.axes));
  if (turn.w < 0.0f) turn = -turn;  // the short way round
  const glm::vec3 imaginary(turn.x, turn.y, turn.z);
  const float sinHalf = glm::length(imaginary);
  if (sinHalf < kSmallestTurn) {
    box.axes = to.axes;
    box.center = from.center + s * travel;
    return box;
  }
  const glm::vec3 axis = imaginary / sinHalf;
  const float angle = 2.0f * std::atan2(sinHalf, turn.w);
  const glm::quat part = glm::angleAxis(s * angle, axis);
  box.axes = glm::mat3_cast(part) * from.axes;
  // The turn's axis passes through a point p; `offset` is from.center - p, found from the
  // travel across the axis: (turn - 1) * offset = that travel.
  const float along = glm::dot(travel, axis);
  const glm::vec3 across = travel - along * axis;
  const glm::vec3 offset = -0.5f * across - 0.5f * (turn.w / sinHalf) * glm::cross(axis, across);
  box.center = from.center + (part * offset - offset) + s * along * axis;
  return box;
}

}  // namespace engine
