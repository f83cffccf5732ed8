#pragma once
#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

namespace engine {

// How a particle looks, shared by the renderer that draws it and by what measures the
// frame: a round glow added onto the picture, colour × alpha × kPeak × (1 - r)² at r
// from its centre (1 at the edge of its square), so nothing at all beyond r = 1.
struct ParticleGlow {
  static constexpr float kPeak = 1.6f;
  // Below half a step of an 8-bit channel an added light changes no pixel.
  static constexpr float kInvisible = 0.5f / 255.0f;

  // The share of its square's side within which a particle of `color` changes a pixel of
  // an 8-bit picture; 0 when it changes none. A square shrunk to it draws the same picture.
  static float VisibleShare(const glm::vec4& color) {
    const float brightest = std::max({color.x, color.y, color.z}) * color.w * kPeak;
    if (!(brightest > kInvisible)) return 0.0f;
    return std::clamp(1.0f - std::sqrt(kInvisible / brightest), 0.0f, 1.0f);
  }
};

}  // namespace engine
