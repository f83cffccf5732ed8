#pragma once
// How the three kinds of full colour blindness see a colour, and CIE76 distances between
// what they see.
#include <algorithm>
#include <cmath>
#include <glm/vec3.hpp>

namespace colour_vision {

enum Kind { Protanopia, Deuteranopia, Tritanopia, KIND_COUNT };
inline constexpr const char* NAMES[KIND_COUNT] = {"protanopia", "deuteranopia", "tritanopia"};

// Machado, Oliveira and Fernandes (2009), full severity, on linear RGB.
inline constexpr float SIMULATIONS[KIND_COUNT][3][3] = {
    {{0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f}, {-0.003882f, -0.048116f, 1.051998f}},
    {{0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f}, {-0.011820f, 0.042940f, 0.968881f}},
    {{1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f}, {0.004733f, 0.691367f, 0.303900f}}};

// sRGB (0..1 a channel) to linear.
inline float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Linear RGB to CIE L*a*b* (D65).
inline glm::vec3 Lab(glm::vec3 rgb) {
  const float x = (0.4124f * rgb.x + 0.3576f * rgb.y + 0.1805f * rgb.z) / 0.95047f;
  const float y = 0.2126f * rgb.x + 0.7152f * rgb.y + 0.0722f * rgb.z;
  const float z = (0.0193f * rgb.x + 0.1192f * rgb.y + 0.9505f * rgb.z) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// An sRGB colour (0..1 a channel) as `kind` sees it, in L*a*b*.
inline glm::vec3 Seen(glm::vec3 srgb, Kind kind) {
  const glm::vec3 l(Linear(srgb.x), Linear(srgb.y), Linear(srgb.z));
  glm::vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = std::clamp(SIMULATIONS[kind][i][0] * l.x + SIMULATIONS[kind][i][1] * l.y + SIMULATIONS[kind][i][2] * l.z,
                        0.0f, 1.0f);
  return Lab(out);
}

inline float Distance(glm::vec3 labA, glm::vec3 labB) {
  const glm::vec3 d = labA - labB;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace colour_vision
