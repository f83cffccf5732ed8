#pragma once
#include <cmath>

#include "engine/physics/OrientedBox.h"

namespace engine {

// How a box went from where it stood at the last physics step to where it stands now, taken
// as one rigid motion: a turn about a fixed axis together with a slide along that axis. A
// shield swung about its pivot follows its arc, not the chord; a box that only slid moves
// in a straight line.
struct BoxPath {
  OrientedBox from;
  OrientedBox to;

  // The box `s` of the way along (0: from, 1: to).
  OrientedBox At(float s) const;
};

// How far a turn from `from` to `to` can carry a point of a box: at most this far (world units).
// Inline: the physics step asks it of every body that moved.
inline float TurnReach(const OrientedBox& from, const OrientedBox& to) {
  // |(R1 - R0) x| <= |R1 - R0| |x| with the Frobenius norm: no trigonometry, a little generous.
  const glm::mat3 change = to.axes - from.axes;
  const float norm =
      std::sqrt(glm::dot(change[0], change[0]) + glm::dot(change[1], change[1]) + glm::dot(change[2], change[2]));
  return norm * glm::length(glm::max(from.halfExtents, to.halfExtents));
}

}  // namespace engine
