/*
 * Generates flat-shaded solids from corner points and profiles. Box and plane pass their corners
 * to Face directly, while the round shapes describe a half outline that Lathe sweeps around the y
 * axis into Face calls. Face settles winding and normal from a point behind the surface, so
 * callers need not order corners by hand. PrimitiveMesh builds one shared copy of each shape on
 * first use.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a triangle with its own vertices, wound to face away from `inside`.
void Face(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 inside) {
  glm::vec3 n = glm::cross(b - a, c - a);
  const float len = glm::length(n);
  if (len < 1e-9f) return;  // a pole's collapsed corner
  // A negative dot product means the normal points towards `inside`. Swapping two corners reverses
  // the winding, and the normal is negated to match. The plane's first triangle shows it: its
  // cross product is (0, -1, 0), the reference lies below, so it is flipped to face +y.
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
    std::swap(b, c);
    n = -n;
  }
  n /= len;
  for (const glm::vec3& p : {a, b, c}) {
    mesh.indices.push_back(static_cast<uint32_t>(mesh.positions.size()));
    mesh.positions.push_back(p);
    mesh.normals.push_back(n);
  }
}

// Revolves a profile of (radius, height) points, bottom to top, around the y axis. A
// profile that starts and ends on the axis makes a closed solid; every solid made this
// way is convex and holds the origin, which orients the faces.
Mesh Lathe(const glm::vec2* profile, size_t count, int segments) {
  Mesh mesh;
  segments = std::max(segments, 3);
  for (int s = 0; s < segments; ++s) {
    const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
    auto at = [](glm::vec2 p, float a) { return glm::vec3(p.x * std::cos(a), p.y, p.x * std::sin(a)); };
    // Each profile span gives one quad per segment, split in two. Where an end lies on the axis,
    // two corners coincide and Face drops that half. A 12-segment cylinder therefore has 12
    // triangles in each cap and 24 in the wall, 48 in all.
    for (size_t i = 0; i + 1 < count; ++i) {
      const glm::vec3 p00 = at(profile[i], a0), p01 = at(profile[i], a1);
      const glm::vec3 p10 = at(profile[i + 1], a0), p11 = at(profile[i + 1], a1);
      Face(mesh, p00, p01, p11, glm::vec3(0));
      Face(mesh, p00, p11, p10, glm::vec3(0));
    }
  }
  return mesh;
}

template <size_t N>
Mesh Lathe(const std::array<glm::vec2, N>& profile, int segments) {
  return Lathe(profile.data(), N, segments);
}

}  // namespace

Mesh MakeBox() {
  Mesh mesh;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-h, h}) {
      // The two axes across the face: for axis 1 (y) they are 2 (z) and 0 (x). The corners run
      // round the square, so both triangles share the diagonal from corner 0 to corner 2.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      glm::vec3 corner[4];
      const float us[4] = {-h, h, h, -h}, vs[4] = {-h, -h, h, h};
      for (int k = 0; k < 4; ++k) {
        corner[k][axis] = side;
        corner[k][u] = us[k];
        corner[k][v] = vs[k];
      }
      Face(mesh, corner[0], corner[1], corner[2], glm::vec3(0));
      Face(mesh, corner[0], corner[2], corner[3], glm::vec3(0));
    }
  }
  return mesh;
}

Mesh MakeSphere(int segments, int rings) {
  // With one ring the profile would be just the two poles, and no face would have any area.
  rings = std::max(rings, 2);
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= rings; ++r) {
    const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);  // from the bottom pole
    profile.push_back({0.5f * std::sin(theta), -0.5f * std::cos(theta)});
  }
  // The sine of a float pi is not exactly 0. The tiny radius left at the top pole could yield
  // slivers long enough to pass Face's length test.
  profile.front().x = profile.back().x = 0;
  return Lathe(profile.data(), profile.size(), segments);
}

Mesh MakeCylinder(int segments) {
  return Lathe(std::array<glm::vec2, 4>{{{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}}, segments);
}

Mesh MakeCapsule(int segments, int capRings) {
  capRings = std::max(capRings, 1);
  std::vector<glm::vec2> profile;
  for (int r = 0; r <= capRings; ++r) {  // bottom cap, pole to equator
    const float theta = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({0.5f * std::sin(theta), -0.5f - 0.5f * std::cos(theta)});
  }
  // The bottom cap ended at (0.5, -0.5) and this one starts at (0.5, 0.5); the span between them
  // becomes the straight wall.
  for (int r = 0; r <= capRings; ++r) {  // top cap, equator to pole
    const float theta = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
    profile.push_back({0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
  }
  profile.front().x = profile.back().x = 0;
  return Lathe(profile.data(), profile.size(), segments);
}

Mesh MakePlane() {
  Mesh mesh;
  const glm::vec3 a(-0.5f, 0, -0.5f), b(0.5f, 0, -0.5f), c(0.5f, 0, 0.5f), d(-0.5f, 0, 0.5f);
  const glm::vec3 below(0, -1, 0);
  Face(mesh, a, b, c, below);
  Face(mesh, a, c, d, below);
  return mesh;
}

Mesh MakeCone(int segments) {
  return Lathe(std::array<glm::vec2, 3>{{{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}}, segments);
}

const MeshPtr& PrimitiveMesh(PrimitiveType type) {
  // The order must match PrimitiveType, whose value is the index: Capsule is 3, the fourth entry.
  static const std::array<MeshPtr, 6> meshes = {
      std::make_shared<const Mesh>(MakeBox()),      std::make_shared<const Mesh>(MakeSphere()),
      std::make_shared<const Mesh>(MakeCylinder()), std::make_shared<const Mesh>(MakeCapsule()),
      std::make_shared<const Mesh>(MakePlane()),    std::make_shared<const Mesh>(MakeCone()),
  };
  return meshes[static_cast<size_t>(type)];
}

}  // namespace engine
