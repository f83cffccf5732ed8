#pragma once
#include <glm/vec2.hpp>

#include "engine/render/DrawList.h"

namespace engine {

// How many pixels a frame's 3D draws rasterise, worked out from the geometry the way the
// GPU clips and culls it: the overdraw figure, where a fill-rate-bound device (a software
// renderer, a phone) spends its time. Divide by the viewport's area for screens' worth.
// Allocates nothing.
class ScreenCoverage {
public:
  // The view's meshes as the renderer draws them: front faces only (the back ones are
  // culled), clipped to the near plane and the viewport.
  static double Meshes(const DrawList& list, const DrawList::View& view, glm::ivec2 viewport);
  // The view's particles: camera-facing squares as large as their glow shows
  // (ParticleGlow), clipped the same way.
  static double Particles(const DrawList& list, const DrawList::View& view, glm::ivec2 viewport);
};

}  // namespace engine
