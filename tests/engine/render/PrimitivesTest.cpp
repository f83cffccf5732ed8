#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <map>
#include <tuple>

#include "engine/render/Primitives.h"

using namespace engine;

namespace {

struct Case {
  const char* name;
  PrimitiveType type;
  bool closed;
  glm::vec3 halfExtent;
};

class PrimitiveMeshes : public testing::TestWithParam<Case> {};

// Positions rounded so that the separate vertices of neighbouring faces weld together.
std::tuple<long, long, long> Key(const glm::vec3& p) {
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

TEST_P(PrimitiveMeshes, AreWellFormedClosedAndFaceOutwards) {
  const Case& c = GetParam();
  const Mesh& mesh = *PrimitiveMesh(c.type);

  ASSERT_GT(mesh.triangleCount(), 0u);
  EXPECT_LT(mesh.triangleCount(), 1000u);  // low-poly
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
  for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.positions.size());
  for (const glm::vec3& n : mesh.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);

  const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-4f) << "axis " << axis;
    EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-4f) << "axis " << axis;
  }

  // Each directed edge of a closed, consistently wound surface appears once, and its
  // reverse belongs to exactly one neighbour.
  std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> directed;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const glm::vec3 a = mesh.positions[mesh.indices[t]];
    const glm::vec3 b = mesh.positions[mesh.indices[t + 1]];
    const glm::vec3 v = mesh.positions[mesh.indices[t + 2]];
    const glm::vec3 normal = mesh.normals[mesh.indices[t]];
    const glm::vec3 centroid = (a + b + v) / 3.0f;
    // The winding faces the same way as the normal, and both face away from the
    // centre (every primitive is convex around the origin; the plane faces up).
    EXPECT_GT(glm::dot(glm::cross(b - a, v - a), normal), 0) << "triangle " << t / 3;
    const glm::vec3 outward = c.closed ? centroid : glm::vec3(0, 1, 0);
    EXPECT_GT(glm::dot(normal, outward), 0) << "triangle " << t / 3;
    ++directed[{Key(a), Key(b)}];
    ++directed[{Key(b), Key(v)}];
    ++directed[{Key(v), Key(a)}];
  }
  if (!c.closed) return;
  for (const auto& [edge, count] : directed) {
    EXPECT_EQ(count, 1) << "an edge is used twice in one direction";
    auto reverse = directed.find({edge.second, edge.first});
    EXPECT_TRUE(reverse != directed.end()) << "an open edge";
  }
}

INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshes,
                         testing::Values(Case{"Box", PrimitiveType::Box, true, {0.5f, 0.5f, 0.5f}},
                                         Case{"Sphere", PrimitiveType::Sphere, true, {0.5f, 0.5f, 0.5f}},
                                         Case{"Cylinder", PrimitiveType::Cylinder, true, {0.5f, 0.5f, 0.5f}},
                                         Case{"Capsule", PrimitiveType::Capsule, true, {0.5f, 1.0f, 0.5f}},
                                         Case{"Plane", PrimitiveType::Plane, false, {0.5f, 0.0f, 0.5f}},
                                         Case{"Cone", PrimitiveType::Cone, true, {0.5f, 0.5f, 0.5f}}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(MeshBuiltInCode, FlatNormalsGiveEachTriangleItsFaceNormal) {
  // A tetrahedron sharing its four corners, wound outwards, and a triangle that points
  // past the positions.
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  mesh.indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3, 0, 1, 99};
  mesh.RecalculateFlatNormals();
  ASSERT_EQ(mesh.positions.size(), 12u);
  ASSERT_EQ(mesh.normals.size(), 12u);
  ASSERT_EQ(mesh.triangleCount(), 4u);
  EXPECT_NEAR(glm::distance(mesh.normals[0], glm::vec3(0, 0, -1)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(mesh.normals[3], glm::vec3(0, -1, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(mesh.normals[6], glm::vec3(-1, 0, 0)), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(mesh.normals[9], glm::normalize(glm::vec3(1, 1, 1))), 0, 1e-5f);
}

}  // namespace
