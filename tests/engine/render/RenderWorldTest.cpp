/*
 * Switches, destroys and re-parents nothing by hand: it adds components to a scene and checks that
 * the RenderWorld system tracks which of them are live. Switching an object or its parent shows up
 * in the lists at once, while a destroyed object is checked after one more frame. The second test
 * covers how one camera and one light are picked from several.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

// Looks for the pointer anywhere in the list, because a removal may change the order.
bool Holds(const std::vector<MeshRenderer*>& list, MeshRenderer* r) {
  return std::find(list.begin(), list.end(), r) != list.end();
}

TEST(RenderWorld, ListsExactlyTheLiveComponents) {
  Scene scene;
  FrameLoop loop(scene);
  SceneObject* parent = scene.CreateObject("parent");
  MeshRenderer* a = parent->AddChild("a")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Box), Material{});
  MeshRenderer* b = parent->AddChild("b")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Sphere), Material{});
  MeshRenderer* c = parent->AddChild("c")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Cone), Material{});
  RenderWorld& world = scene.System<RenderWorld>();
  ASSERT_EQ(world.meshRenderers().size(), 3u);

  a->object().SetSwitchedOn(false);  // the last entry moves into the gap
  EXPECT_FALSE(Holds(world.meshRenderers(), a));
  EXPECT_TRUE(Holds(world.meshRenderers(), b) && Holds(world.meshRenderers(), c));
  scene.Destroy(&c->object());
  loop.Frame(1.0f / 30);
  EXPECT_EQ(world.meshRenderers(), std::vector<MeshRenderer*>{b});
  parent->SetSwitchedOn(false);
  EXPECT_TRUE(world.meshRenderers().empty());
  // `a` was switched off itself, so switching its parent on again brings back `b` alone.
  parent->SetSwitchedOn(true);
  EXPECT_EQ(world.meshRenderers(), std::vector<MeshRenderer*>{b});
  a->object().SetSwitchedOn(true);
  EXPECT_EQ(world.meshRenderers().size(), 2u);
}

TEST(RenderWorld, PicksTheMainCameraAndTheFirstLight) {
  Scene scene;
  RenderWorld& world = scene.System<RenderWorld>();
  EXPECT_EQ(world.mainCamera(), nullptr);
  EXPECT_EQ(world.light(), nullptr);

  Camera* ui = scene.CreateObject("ui")->Add<Camera>();
  // Created first but deeper: with depths 5 and -1 the lower one wins, not the older one.
  ui->depth = 5;
  Camera* low = scene.CreateObject("low")->Add<Camera>();
  low->depth = -1;
  EXPECT_EQ(world.mainCamera(), low);
  SceneObject* tagged = scene.CreateObject("game");
  // The tag beats depth; once this object is off, the choice falls back to depth.
  tagged->tag = "MainCamera";
  Camera* game = tagged->Add<Camera>();
  EXPECT_EQ(world.mainCamera(), game);
  tagged->SetSwitchedOn(false);
  EXPECT_EQ(world.mainCamera(), low);

  Light* sun = scene.CreateObject("sun")->Add<Light>();
  scene.CreateObject("other")->Add<Light>();
  EXPECT_EQ(world.light(), sun);
  sun->object().transform.SetEulerAngles({90, 0, 0});  // pointing straight down
  EXPECT_NEAR(sun->direction().y, -1, 1e-5f);
}

}  // namespace
