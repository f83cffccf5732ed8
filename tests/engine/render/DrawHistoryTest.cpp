#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawHistory.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

// A small world: two cameras added highest depth first, a light, a box that moves
// along x every frame, a hidden box and a see-through-to-nothing box, and sparks.
struct World {
  Scene scene;
  FrameLoop loop{scene};
  MeshRenderer* box = nullptr;
  ParticleSystem* sparks = nullptr;

  World() {
    auto* overlay = scene.CreateObject("Overlay")->Add<Camera>();
    overlay->depth = 1;
    overlay->clear = Camera::Clear::DepthOnly;
    scene.CreateObject("Main")->Add<Camera>();
    auto* sun = scene.CreateObject("Sun")->Add<Light>();
    sun->intensity = 2;
    box = scene.CreateObject("Box")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Box), Material{});
    box->material.emissive = {0.5f, 0, 0};
    scene.CreateObject("Off")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Box), Material{})->enabled = false;
    Material clear;
    clear.alpha = 0;
    scene.CreateObject("Clear")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Box), clear);
    sparks = scene.CreateObject("Sparks")->Add<ParticleSystem>();
    sparks->burstCount = 5;
  }
  // A frame in which the box stands at x = frame number.
  void Frame(float seconds = 1.0f / 30) {
    box->transform().localPosition = {static_cast<float>(scene.time.frameCount + 1), 0, 0};
    loop.Frame(seconds);
  }
};

TEST(DrawList, CapturesWhatTheWorldDrawsAsValues) {
  World w;
  w.Frame();
  DrawList list;
  list.Capture(w.scene.System<RenderWorld>(), w.scene.time.time);

  ASSERT_EQ(list.views.size(), 2u);
  EXPECT_EQ(list.views[0].clear, Camera::Clear::Color) << "by depth, the main camera first";
  EXPECT_EQ(list.views[1].depth, 1);
  EXPECT_TRUE(list.light.lit);
  EXPECT_FLOAT_EQ(list.light.color.x, 2.0f) << "intensity included";
  ASSERT_EQ(list.items.size(), 1u) << "only the box has something to draw";
  EXPECT_EQ(list.items[0].source.get(), &w.box->object());
  EXPECT_EQ(list.items[0].model[3].x, 1.0f);
  EXPECT_EQ(list.items[0].material.emissive.x, 0.5f);
  EXPECT_EQ(list.particles.size(), 5u);

  // A kept list draws the same picture whatever happens to the scene afterwards.
  w.scene.Destroy(&w.box->object());
  w.Frame();
  EXPECT_FALSE(list.items[0].source) << "the weak id reads empty";
  EXPECT_TRUE(list.items[0].mesh) << "the mesh is kept alive";
  EXPECT_EQ(list.items[0].model[3].x, 1.0f);
}

TEST(DrawList, ABoundedListLeavesOutWhatDoesNotFit) {
  World w;
  for (int i = 0; i < 4; ++i)
    w.scene.CreateObject("More")->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Sphere), Material{});
  w.Frame();
  DrawList list;
  list.Reserve(1, 3, 2);
  list.Capture(w.scene.System<RenderWorld>(), 0);
  EXPECT_EQ(list.views.size(), 1u);
  EXPECT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.particles.size(), 2u);
  EXPECT_EQ(list.dropped, 1u + 2u + 3u);
  EXPECT_EQ(list.items.capacity(), 3u) << "never grown";
}

TEST(DrawHistory, KeepsTheNewestFramesInOrderWithinItsSampleRate) {
  World w;
  DrawHistory& history = w.scene.System<DrawHistory>();
  w.Frame();
  EXPECT_EQ(history.size(), 0u) << "nothing kept before it starts";
  DrawHistory::Limits limits;
  limits.seconds = 1;
  limits.samplesPerSecond = 10;
  history.Start(limits);
  ASSERT_EQ(history.capacity(), 12u);

  // 30 frames a second against 10 samples: a picture a tenth of a second after the one
  // before, and the newest is always the latest frame.
  for (int i = 0; i < 7; ++i) w.Frame();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history.at(0).items[0].model[3].x, 2.0f);
  EXPECT_EQ(history.at(1).items[0].model[3].x, 5.0f);
  EXPECT_EQ(history.at(2).items[0].model[3].x, 8.0f) << "the latest frame";

  // Once full, the oldest picture goes.
  for (int i = 0; i < 60; ++i) w.Frame();
  ASSERT_EQ(history.size(), 12u);
  for (size_t i = 1; i + 1 < history.size(); ++i) {
    EXPECT_GT(history.at(i).time, history.at(i - 1).time);
    EXPECT_GE(history.at(i).time - history.at(i - 1).time, 0.1 - 1e-6) << i;
  }
  EXPECT_EQ(history.at(11).items[0].model[3].x, 68.0f);

  history.Stop();
  w.Frame();
  EXPECT_EQ(history.at(11).items[0].model[3].x, 68.0f) << "stopped: nothing more kept";
  history.Forget();
  EXPECT_EQ(history.size(), 0u);
}

TEST(DrawHistory, RecordingAFrameAllocatesNothing) {
  World w;
  DrawHistory& history = w.scene.System<DrawHistory>();
  history.Start();
  for (int i = 0; i < 200; ++i) w.Frame();  // every slot used once, the ring wrapped
  ASSERT_EQ(history.size(), history.capacity());
  w.sparks->Play();
  const size_t before = bench_support::Allocations();
  for (int i = 0; i < 200; ++i) {
    w.scene.time.time += 0.05;  // each a new picture, so the ring goes round
    history.OnBeforeRender();
  }
  EXPECT_EQ(bench_support::Allocations() - before, 0u);
  EXPECT_EQ(history.at(history.size() - 1).particles.size(), w.sparks->particleCount());
}

}  // namespace
