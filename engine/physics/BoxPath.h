#pragma once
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
float TurnReach(const OrientedBox& from, const OrientedBox& to);

}  // namespace engine
