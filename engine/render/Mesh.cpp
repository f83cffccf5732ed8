/*
 * Gives each face of a mesh its own vertices and normal, and measures the mesh's local box.
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

namespace engine {

// Builds into separate arrays because the old positions are still read while the new ones grow. A
// quad with 4 positions and 6 indices comes out with 6 positions, 6 normals and the indices 0 to
// 5.
void Mesh::RecalculateFlatNormals() {
  std::vector<glm::vec3> flatPositions;
  std::vector<glm::vec3> flatNormals;
  std::vector<uint32_t> flatIndices;
  flatPositions.reserve(indices.size());
  flatNormals.reserve(indices.size());
  flatIndices.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const size_t n = positions.size();
    if (indices[i] >= n || indices[i + 1] >= n || indices[i + 2] >= n) continue;  // a broken triangle
    const glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    const glm::vec3 normal = glm::cross(b - a, c - a);
    const float len = glm::length(normal);
    // A triangle without area has no direction to normalise, so it stays in the mesh with an
    // upward normal instead of dividing by zero.
    const glm::vec3 unit = len > 1e-12f ? normal / len : glm::vec3(0, 1, 0);
    for (const glm::vec3& p : {a, b, c}) {
      flatIndices.push_back(static_cast<uint32_t>(flatPositions.size()));
      flatPositions.push_back(p);
      flatNormals.push_back(unit);
    }
  }
  positions = std::move(flatPositions);
  normals = std::move(flatNormals);
  indices = std::move(flatIndices);
}

glm::vec3 Mesh::boundsMin() const {
  if (positions.empty()) return glm::vec3(0);
  glm::vec3 m = positions.front();
  for (const glm::vec3& p : positions) m = glm::min(m, p);
  return m;
}

glm::vec3 Mesh::boundsMax() const {
  if (positions.empty()) return glm::vec3(0);
  glm::vec3 m = positions.front();
  for (const glm::vec3& p : positions) m = glm::max(m, p);
  return m;
}

}  // namespace engine
