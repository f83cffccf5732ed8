#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

class PauseSpy : public Component {
public:
  std::vector<bool> calls;
  void OnAppPause(bool paused) override { calls.push_back(paused); }
};

TEST(InputFrames, PointerEdgesLastOneFrameAndScriptedEventsArriveOnTheirFrames) {
  Scene scene;
  FrameLoop loop(scene);
  Input& input = scene.System<Input>();
  ScriptedInput script(scene.time);
  input.SetSource(&script);
  script.PointerUp(3, {5, 6});  // out of order on purpose
  script.PointerDown(1, {1, 2});
  script.PointerMove(2, {3, 4});
  script.Axis(2, "Horizontal", 0.5f);
  script.Back(4);

  struct Expect {
    bool down, held, up, back;
    glm::vec2 pos;
  } frames[] = {{true, true, false, false, {1, 2}},
                {false, true, false, false, {3, 4}},
                {false, false, true, false, {5, 6}},
                {false, false, false, true, {5, 6}},
                {false, false, false, false, {5, 6}}};
  for (const Expect& e : frames) {
    loop.Frame(1.0f / 30);
    SCOPED_TRACE(scene.time.frameCount);
    EXPECT_EQ(input.GetPointerDown(), e.down);
    EXPECT_EQ(input.GetPointer(), e.held);
    EXPECT_EQ(input.GetPointerUp(), e.up);
    EXPECT_EQ(input.GetBackKeyDown(), e.back);
    EXPECT_EQ(input.pointerPosition(), e.pos);
  }
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.5f);
  input.SetVirtualAxis("Horizontal", -0.8f);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.8f) << "the larger magnitude wins";
  EXPECT_FLOAT_EQ(input.GetAxis("Nope"), 0);
}

TEST(InputFrames, GoingToTheBackgroundAndBackTellsComponentsOnce) {
  Scene scene;
  auto* spy = scene.CreateObject("o")->Add<PauseSpy>();
  Input& input = scene.System<Input>();
  input.SetInBackground(true);
  input.SetInBackground(true);
  input.SetInBackground(false);
  EXPECT_EQ(spy->calls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(scene.app.isPaused());
}

}  // namespace
