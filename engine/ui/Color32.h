#pragma once
#include <cstdint>

namespace engine {

// A colour as the scene gives it: RGBA bytes, 0 to 255 each.
struct Color32 {
  uint8_t r = 255;
  uint8_t g = 255;
  uint8_t b = 255;
  uint8_t a = 255;

  friend bool operator==(const Color32&, const Color32&) = default;
};

// Channel by channel, 255 standing for 1: how a state tint darkens a widget's colour.
constexpr Color32 Multiply(Color32 x, Color32 y) {
  auto mul = [](uint8_t p, uint8_t q) { return static_cast<uint8_t>((p * q + 127) / 255); };
  return {mul(x.r, y.r), mul(x.g, y.g), mul(x.b, y.b), mul(x.a, y.a)};
}

}  // namespace engine
