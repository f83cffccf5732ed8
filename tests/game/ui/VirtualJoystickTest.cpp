/*
 * Checks the on-screen joystick in a small scene of its own: where its knob appears, how a drag
 * becomes an input vector, and what a release resets. Scripted pointer events go through the input
 * and UI systems to the widget, one frame per event, and the tests then read the vector and the
 * places of the knob and stick. The last test calls the joystick directly instead, with an event
 * that cannot be converted to canvas units.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"
#include "game/ui/VirtualJoystick.h"

namespace {

// A 540 x 960 screen over the 1080 x 1920 canvas: one pixel is two canvas units. The
// widget covers the canvas; its knob area is 300 units wide, so the stick travels 100.
class VirtualJoystickTest : public ::testing::Test {
protected:
  void SetUp() override {
    input.SetSource(&script);
    scene.System<engine::UISystem>();
    engine::SceneObject* canvas = scene.CreateObject("Canvas");
    engine::UiRect::Of(*canvas);
    canvas->Add<engine::Canvas>();
    engine::SceneObject* widget = engine::CreateUIObject(*canvas, "Joystick");
    auto& area = engine::UiRect::Of(*widget);
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    area.sizeOverAnchors = {0, 0};
    widget->Add<engine::Image>()->color = {255, 255, 255, 0};
    knob = engine::CreateUIObject(*widget, "KnobArea");
    // Both scales come from this width: a drag is divided by half of it, 150, and the stick moves
    // a third of it, 100, at full deflection.
    knob->Find<engine::UiRect>()->sizeOverAnchors = {300, 300};
    knob->Add<engine::Image>();
    stick = engine::CreateUIObject(*knob, "Stick");
    stick->Find<engine::UiRect>()->sizeOverAnchors = {100, 100};
    stick->Add<engine::Image>();
    // Added last, when the knob area and the stick below it already exist.
    joystick = widget->Add<game::VirtualJoystick>();
  }

  // The event is scripted for the coming frame, which is then run, so the press has been handled
  // on return. Move and Up work the same way.
  void Down(glm::vec2 pixels) {
    script.PointerDown(scene.time.frameCount + 1, pixels);
    loop.Frame(1.0f / 30);
  }
  void Move(glm::vec2 pixels) {
    script.PointerMove(scene.time.frameCount + 1, pixels);
    loop.Frame(1.0f / 30);
  }
  void Up(glm::vec2 pixels) {
    script.PointerUp(scene.time.frameCount + 1, pixels);
    loop.Frame(1.0f / 30);
  }
  glm::vec2 stickOffset() const { return stick->Find<engine::UiRect>()->anchorOffset; }
  glm::vec2 knobPlace() const { return knob->Find<engine::UiRect>()->localPosition(); }

  engine::Scene scene;
  // Members are built in the order they are declared: this one, the script and the loop all take
  // something from the scene, so it has to stay above them.
  engine::Input& input = scene.System<engine::Input>();
  engine::ScriptedInput script{scene.time};
  engine::FrameLoop loop{scene};
  engine::SceneObject* knob = nullptr;
  engine::SceneObject* stick = nullptr;
  game::VirtualJoystick* joystick = nullptr;
};

TEST_F(VirtualJoystickTest, TheKnobAppearsWhereTheFingerGoesDown) {
  EXPECT_FALSE(knob->switchedOn()) << "hidden until a touch";
  Down({100, 200});
  EXPECT_TRUE(knob->switchedOn());
  // Pixels (100, 200) are canvas (200, 400); the widget's origin is the canvas centre.
  EXPECT_EQ(knobPlace(), glm::vec2(200 - 540, 400 - 960));
  // A press alone gives no direction; the vector only leaves zero with a drag.
  EXPECT_EQ(joystick->inputVector(), glm::vec2(0, 0));
}

TEST_F(VirtualJoystickTest, DragsAreClampedToTheCircle) {
  const glm::vec2 centre{270, 480};
  Down(centre);
  // Drags are in pixels, two canvas units each, and are measured from the press, not from the
  // previous case. For (180, 240) that is (360, 480) units; divided by 150 it is (2.4, 3.2), of
  // length 4, which is cut to (0.6, 0.8). The last case is short enough to stay as it is: -40 /
  // 150 = -4/15.
  struct Case {
    glm::vec2 dragPixels;
    glm::vec2 input;
  } cases[] = {
      {{30, 0}, {0.4f, 0}},        // inside: 60 units of 150
      {{75, 0}, {1, 0}},           // exactly at half the width
      {{200, 0}, {1, 0}},          // beyond the edge
      {{180, 240}, {0.6f, 0.8f}},  // beyond, at an angle: length 1 in the drag's direction
      {{0, -20}, {0, -4.0f / 15}},
  };
  for (const Case& c : cases) {
    Move(centre + c.dragPixels);
    const glm::vec2 v = joystick->inputVector();
    EXPECT_NEAR(v.x, c.input.x, 1e-6f) << c.dragPixels.x << ", " << c.dragPixels.y;
    EXPECT_NEAR(v.y, c.input.y, 1e-6f) << c.dragPixels.x << ", " << c.dragPixels.y;
    // The limit is on the vector's length, not on each axis; the small margin allows for float
    // rounding.
    EXPECT_LE(glm::length(v), 1.0f + 1e-6f);
    EXPECT_NEAR(stickOffset().x, c.input.x * 100, 1e-4f) << "a third of the area's size at full deflection";
    EXPECT_NEAR(stickOffset().y, c.input.y * 100, 1e-4f);
  }
}

TEST_F(VirtualJoystickTest, ReleasingResetsTheVectorAndTheStickBeforeHiding) {
  Down({270, 480});
  // 200 pixels are 400 units, well past 150, so the stick is fully deflected before the release.
  Move({470, 480});
  ASSERT_EQ(joystick->inputVector(), glm::vec2(1, 0));
  Up({470, 480});
  EXPECT_EQ(joystick->inputVector(), glm::vec2(0, 0));
  EXPECT_EQ(stickOffset(), glm::vec2(0, 0));
  EXPECT_FALSE(knob->switchedOn());
}

TEST_F(VirtualJoystickTest, APressThatCannotBePlacedStillShowsTheKnobWhereItWas) {
  Down({100, 200});
  Up({100, 200});
  const glm::vec2 before = knobPlace();
  input.screenSize = {0, 0};  // no screen: no point can be converted
  engine::PointerEvent press;
  // Far from the first press, so a knob that moved would be noticed: with a valid screen this
  // point would put it at (260, 440), not at (-340, -560).
  press.position = press.pressPosition = {400, 700};
  joystick->SetKnobOn(press);
  EXPECT_TRUE(knob->switchedOn());
  EXPECT_EQ(knobPlace(), before);
  joystick->OnPressDrag(press);
  EXPECT_EQ(joystick->inputVector(), glm::vec2(0, 0)) << "a drag that cannot be placed changes nothing";
}

}  // namespace
