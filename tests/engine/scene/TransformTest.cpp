/*
 * Checks the rotation helpers and the way a transform combines its own placement with its
 * parent's. Angles are in degrees, forward is +z, right is +x and up is +y. The tests mostly
 * rotate a known axis or move a known point and compare the result within a small tolerance, since
 * the values come from float arithmetic.
 */
#include <gtest/gtest.h>

#include "engine/scene/MathUtil.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAnglesAreZThenXThenYInTheLeftHandedWorld) {
  ExpectNear(EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});   // yaw right
  ExpectNear(EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});  // pitch down
  ExpectNear(EulerToQuat({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});   // roll
  // z is applied first: roll then yaw turns the right axis up, then leaves it up.
  ExpectNear(EulerToQuat({0, 90, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Math, EulerRoundTripsInto0To360) {
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 200, 5}, {45, 0, 300}, {0, 270, 0}, {89, 10, 0}};
  for (glm::vec3 c : cases) {
    const glm::vec3 back = QuatToEuler(EulerToQuat(c));
    const glm::quat a = EulerToQuat(c), b = EulerToQuat(back);
    // Compares the rotations rather than the angles, because different angles can describe the
    // same rotation.
    EXPECT_LT(AngleBetween(a, b), 0.05f) << c.x << "," << c.y << "," << c.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
  }
  // A negative pitch comes back as its equal within the range: -10 becomes 350.
  ExpectNear(QuatToEuler(EulerToQuat({-10, 0, 0})), {350, 0, 0}, 1e-3f);
}

TEST(Math, LookRotationAndRotateTowards) {
  const glm::quat q = LookRotation({1, 0, 0});
  ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  // The constructor of glm takes w first, so this is the rotation that turns nothing.
  const glm::quat from(1, 0, 0, 0);
  const glm::quat to = EulerToQuat({0, 90, 0});
  EXPECT_NEAR(AngleBetween(from, RotateTowards(from, to, 30)), 30, 1e-3);
  EXPECT_NEAR(AngleBetween(to, RotateTowards(from, to, 500)), 0, 1e-3) << "never overshoots";
  ExpectNear(MoveTowards({0, 0, 0}, {0, 0, 10}, 3), {0, 0, 3});
}

TEST(TransformChain, WorldPlacementGoesThroughParents) {
  Scene scene;
  SceneObject* parent = scene.CreateObject("parent");
  SceneObject* child = parent->AddChild("child");
  parent->transform.localPosition = {0, 0, 10};
  parent->transform.SetLocalAngles({0, 90, 0});
  parent->transform.localScale = {2, 2, 2};
  child->transform.localPosition = {0, 0, 1};
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0), and then moved
  // by the parent's (0, 0, 10).
  ExpectNear(child->transform.position(), {2, 0, 10});
  ExpectNear(child->transform.forward(), {1, 0, 0});
  // Takes a world position, so the parent's scale, turn and offset have to be undone to find the
  // local one.
  child->transform.SetPosition({0, 5, 0});
  ExpectNear(child->transform.position(), {0, 5, 0});
  ExpectNear(parent->transform.PointFromWorld(parent->transform.PointToWorld({1, 2, 3})), {1, 2, 3});
  child->transform.LookAt({0, 5, 100});
  // Looking from (0, 5, 0) to (0, 5, 100) is straight along +z in the world, whatever the parent's
  // yaw.
  ExpectNear(child->transform.forward(), {0, 0, 1});
  ExpectNear(glm::vec3(child->transform.toWorld() * glm::vec4(0, 0, 0, 1)), {0, 5, 0});
}

}  // namespace
