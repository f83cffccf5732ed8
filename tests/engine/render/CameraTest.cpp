#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

const glm::vec2 kScreen{540, 960};

struct Pose {
  const char* name;
  glm::vec3 position;
  glm::vec3 euler;  // degrees
};

class CameraPoses : public testing::TestWithParam<Pose> {};

// Whatever way the camera looks, its own right is on the right half of the picture, its
// up on the upper half, and what is ahead is in front (not mirrored, not flipped).
TEST_P(CameraPoses, RightIsRightUpIsUpAheadIsInFront) {
  Scene scene;
  SceneObject* object = scene.CreateObject("camera");
  object->transform.localPosition = GetParam().position;
  object->transform.SetEulerAngles(GetParam().euler);
  Camera* camera = object->Add<Camera>();
  const Transform& t = object->transform;
  const glm::vec3 ahead = t.position() + t.forward() * 10.0f;

  const glm::vec3 centre = camera->WorldToScreenPoint(ahead, kScreen);
  EXPECT_NEAR(centre.x, kScreen.x / 2, 0.01f);
  EXPECT_NEAR(centre.y, kScreen.y / 2, 0.01f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
  const glm::vec3 right = camera->WorldToScreenPoint(ahead + t.right() * 2.0f, kScreen);
  EXPECT_GT(right.x, kScreen.x / 2 + 10);
  EXPECT_NEAR(right.y, kScreen.y / 2, 0.01f);
  const glm::vec3 up = camera->WorldToScreenPoint(ahead + t.up() * 2.0f, kScreen);
  EXPECT_GT(up.y, kScreen.y / 2 + 10);
  EXPECT_LT(camera->WorldToScreenPoint(t.position() - t.forward() * 5.0f, kScreen).z, 0);

  // The same through the matrices the backend uses: clip space x grows to the right.
  const glm::vec4 clip = camera->ViewProjectionMatrix(kScreen.x / kScreen.y) * glm::vec4(ahead + t.right(), 1);
  EXPECT_GT(clip.x / clip.w, 0);
  EXPECT_GT(clip.z / clip.w, -1);
  EXPECT_LT(clip.z / clip.w, 1);
}

INSTANTIATE_TEST_SUITE_P(All, CameraPoses,
                         testing::Values(Pose{"AlongZ", {0, 0, 0}, {0, 0, 0}},
                                         Pose{"BehindThePlayerLookingDown", {0, 8, -10}, {30, 0, 0}},
                                         Pose{"TurnedRight", {3, 1, 2}, {0, 90, 0}},
                                         Pose{"UpgradeView", {10.5f, 8.39f, 121.39f}, {30, -120, 0}},
                                         Pose{"Rolled", {0, 0, 0}, {0, 0, 45}}),
                         [](const testing::TestParamInfo<Pose>& info) { return std::string(info.param.name); });

TEST(Camera, WorldXIsOnTheRightForACameraLookingAlongZ) {
  Scene scene;
  Camera* camera = scene.CreateObject("camera")->Add<Camera>();
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 5}, kScreen).x, kScreen.x / 2);
  EXPECT_LT(camera->WorldToScreenPoint({-1, 0, 5}, kScreen).x, kScreen.x / 2);
  // Depth grows with distance and stays inside the clip range between the planes.
  const glm::mat4 vp = camera->ViewProjectionMatrix(1);
  const glm::vec4 nearPoint = vp * glm::vec4(0, 0, 1, 1), farPoint = vp * glm::vec4(0, 0, 900, 1);
  EXPECT_LT(nearPoint.z / nearPoint.w, farPoint.z / farPoint.w);
  EXPECT_LT(farPoint.z / farPoint.w, 1);
}

}  // namespace
