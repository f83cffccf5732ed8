#include "game/content/IconArt.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Distance outside a rounded square of half-size h and corner radius r, centred at 0.
float RoundedSquare(float x, float y, float h, float r) {
  const float qx = std::abs(x) - (h - r), qy = std::abs(y) - (h - r);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// One sample at (x, y) in [-1, 1]², y up.
Rgba Sample(float x, float y) {
  Rgba colour{0, 0, 0, 0};
  if (RoundedSquare(x, y, 0.94f, 0.22f) <= 0) {
    const float glow = std::clamp(1.0f - std::hypot(x, y + 0.35f), 0.0f, 1.0f);
    colour = {0.05f + 0.10f * glow, 0.08f + 0.16f * glow, 0.20f + 0.25f * glow, 1};
  }
  // The shield: an arc of a ring above the runner, opening downwards.
  const float cy = -0.45f, radius = std::hypot(x, y - cy);
  const float angle = std::atan2(y - cy, x);
  if (std::abs(radius - 0.78f) < 0.09f && angle > 0.55f && angle < 2.59f)
    colour = Over({0.35f, 0.95f, 1.0f, 1}, colour);
  // The runner under it and the bullet it sends back.
  if (std::hypot(x, y + 0.45f) < 0.16f) colour = Over({0.95f, 0.95f, 1.0f, 1}, colour);
  if (std::hypot(x - 0.45f, y - 0.62f) < 0.13f) colour = Over({1.0f, 0.55f, 0.15f, 1}, colour);
  return colour;
}

}  // namespace

std::vector<uint8_t> IconArt::Paint(int size) {
  constexpr int kSub = 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float x = ((col + (sx + 0.5f) / kSub) / size) * 2 - 1;
          const float y = 1 - ((row + (sy + 0.5f) / kSub) / size) * 2;
          const Rgba s = Sample(x, y);
          r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;  // premultiplied, so edges do not darken
        }
      }
      uint8_t* p = &pixels[(static_cast<size_t>(row) * size + col) * 4];
      const float coverage = a / (kSub * kSub);
      auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      p[0] = byte(a > 0 ? r / a : 0);
      p[1] = byte(a > 0 ? g / a : 0);
      p[2] = byte(a > 0 ? b / a : 0);
      p[3] = byte(coverage);
    }
  }
  return pixels;
}

}  // namespace game
