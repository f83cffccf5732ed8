#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace engine {

// Triangles in an object's local space. Each triangle (a, b, c) is wound so that
// cross(b - a, c - a) points out of the surface: clockwise seen from outside, which is
// the front face in our left-handed world. For the flat look every face has vertices of
// its own, so each normal is the face's; RecalculateFlatNormals makes that so.
struct Mesh {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // one per position, unit length
  std::vector<uint32_t> indices;   // three per triangle

  size_t triangleCount() const { return indices.size() / 3; }
  // Splits shared vertices so that each triangle gets its own face normal; triangles
  // that index past the positions are dropped.
  void RecalculateFlatNormals();
  // The corners of the local axis-aligned box around every position.
  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
};

// Meshes are shared by the renderers that show them; the backend keeps a GPU copy of
// each for as long as the mesh lives. Build a mesh completely before sharing it.
using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
