/*
 * Drives the on-screen joystick with scripted pointer events and reads the result where a game
 * would, from the "Horizontal" and "Vertical" input axes. A test queues presses, moves and
 * releases for coming frames, then RunTo plays the frames up to the one it wants to look at.
 * Besides the axes, the tests check the places of knob and background on screen, which must agree
 * with them. Drags are in pixels, so dividing by the radius of 80 gives the expected axes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Joystick.h"
#include "tests/engine/ui/UIFixture.h"

using engine::Joystick;
using engine::UiRect;

namespace {

constexpr float kEps = 1e-4f;

// On a 540x960 screen (2 canvas units a pixel) the joystick's touch area is the lower half
// of the canvas; the background is 320 units across, so the radius is 160 units = 80 pixels.
class JoystickTest : public ui_test::UIFixture {
protected:
  JoystickTest() : UIFixture({540, 960}) {
    area = engine::CreateUIObject(*canvasObject, "joystick");
    auto* rt = area->Find<UiRect>();
    // Anchored to the full width and the lower half with no extra size, the area covers y from 0
    // to 480 pixels. A press at y 200 is therefore inside it, and one at y 800 is not.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0.5f};
    rt->sizeOverAnchors = {0, 0};
    stick = Joystick::Build(*area);
  }

  glm::vec2 Axes() const { return {input.GetAxis("Horizontal"), input.GetAxis("Vertical")}; }
  void ExpectAxes(glm::vec2 expected, const std::string& what) const {
    EXPECT_NEAR(Axes().x, expected.x, kEps) << what;
    EXPECT_NEAR(Axes().y, expected.y, kEps) << what;
  }
  glm::vec2 BackgroundCentre() const { return stick->background->screenRect().center(); }
  glm::vec2 KnobCentre() const { return stick->knob->screenRect().center(); }
  bool BackgroundShown() const { return stick->background->object().liveInTree(); }

  engine::SceneObject* area = nullptr;
  Joystick* stick = nullptr;
};

TEST_F(JoystickTest, TheStickAppearsWhereThePointerGoesDownAndFollowsTheDrag) {
  EXPECT_FALSE(BackgroundShown());
  const glm::vec2 press{200, 200};
  struct Case {
    glm::vec2 drag;  // pixels from the press
    glm::vec2 axes;
  };
  const Case cases[] = {
      {{40, 0}, {0.5f, 0}},                // half the radius
      {{0, -80}, {0, -1}},                 // exactly the radius
      {{300, 0}, {1, 0}},                  // beyond it: clamped to 1
      {{300, 300}, {0.70711f, 0.70711f}},  // diagonally beyond: on the unit circle
      {{-20, 20}, {-0.25f, 0.25f}},
  };
  // Each case takes three frames: press, drag, release. The release has to leave the stick hidden
  // and centred, because the next case begins with the same stick.
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.drag.x) + "," + std::to_string(c.drag.y);
    const int64_t f = NextFrame();
    Down(f, press);
    Move(f + 1, press + c.drag);
    RunTo(f);
    EXPECT_TRUE(BackgroundShown()) << what;
    EXPECT_NEAR(glm::distance(BackgroundCentre(), press), 0, kEps) << "centred on the press " << what;
    // The press alone gives no deflection, since the background is centred on the pointer; only
    // the drag one frame later does.
    ExpectAxes({0, 0}, what);
    RunTo(f + 1);
    ExpectAxes(c.axes, what);
    // The length is checked as well as the direction. A drag of (300, 300) is about 424 pixels
    // long and has to give length 1, not 1 on both axes.
    EXPECT_NEAR(std::hypot(Axes().x, Axes().y), std::min(1.0f, glm::length(c.drag) / 80), kEps) << what;
    const glm::vec2 knobOffset = KnobCentre() - BackgroundCentre();
    EXPECT_NEAR(knobOffset.x, c.axes.x * 80, 1e-2f) << "the knob sits at axes x radius " << what;
    EXPECT_NEAR(knobOffset.y, c.axes.y * 80, 1e-2f) << what;
    // For the drag (300, 0) the pointer ends at (500, 200), so the background's centre has moved
    // to (420, 200). At exactly 80 pixels it has not moved yet.
    if (glm::length(c.drag) > 80) {
      // Dragged past the radius, the background is pulled along to stay one radius behind.
      EXPECT_NEAR(glm::distance(BackgroundCentre(), press + c.drag), 80, 1e-2f) << what;
    }

    Up(f + 2, press + c.drag);
    RunTo(f + 2);
    ExpectAxes({0, 0}, "after release " + what);
    EXPECT_FALSE(BackgroundShown()) << what;
    EXPECT_NEAR(glm::distance(KnobCentre(), BackgroundCentre()), 0, kEps) << "knob centred " << what;
  }
}

TEST_F(JoystickTest, WithAFixedBackgroundTheAxesClampToTheUnitCircle) {
  // With 0 the background does not follow the pointer, unlike in the test above.
  stick->moveThreshold = 0;
  const int64_t f = NextFrame();
  Down(f, {200, 200});
  Move(f + 1, {200 + 300, 200 + 400});
  RunTo(f + 1);
  // The drag (300, 400) is 500 pixels long, so its direction is (0.6, 0.8). The knob stops 80
  // pixels out, at (248, 264), far short of the pointer.
  ExpectAxes({0.6f, 0.8f}, "far beyond the radius");
  EXPECT_NEAR(glm::distance(BackgroundCentre(), glm::vec2(200, 200)), 0, kEps) << "the background stays put";
  EXPECT_NEAR(glm::distance(KnobCentre(), BackgroundCentre()), 80, 1e-2f) << "the knob stops on the rim";
}

TEST_F(JoystickTest, APressOutsideItsAreaDoesNothing) {
  const int64_t f = NextFrame();
  Down(f, {200, 800});  // upper half of the screen
  Move(f + 1, {300, 700});
  Up(f + 2, {300, 700});
  // Looks at every frame of the gesture, so a brief deflection that the release clears again would
  // still be noticed.
  for (int64_t i = f; i <= f + 2; ++i) {
    RunTo(i);
    ExpectAxes({0, 0}, "frame " + std::to_string(i));
    EXPECT_FALSE(BackgroundShown());
  }
}

TEST_F(JoystickTest, DeactivationClearsTheAxesAndForgetsTheDrag) {
  const int64_t f = NextFrame();
  Down(f, {200, 200});
  Move(f + 1, {260, 200});
  RunTo(f + 1);
  // 60 of the 80 pixels of the radius.
  ExpectAxes({0.75f, 0}, "dragging");

  area->SetSwitchedOn(false);
  // Checked before another frame runs: switching off must itself clear the axes, or the game would
  // go on reading the last deflection.
  ExpectAxes({0, 0}, "deactivated");
  area->SetSwitchedOn(true);
  Move(f + 2, {200, 260});  // the same finger, still down
  RunTo(f + 2);
  ExpectAxes({0, 0}, "a drag begun before the deactivation is not picked up");
  EXPECT_FALSE(BackgroundShown());

  Up(f + 3, {200, 260});
  Down(f + 4, {300, 300});
  Move(f + 5, {300, 260});
  RunTo(f + 5);
  // Measured from the new press: 40 pixels down from (300, 300) is half the radius, so nothing of
  // the old press point is left.
  ExpectAxes({0, -0.5f}, "re-armed for a new press");
}

TEST_F(JoystickTest, DeviceAxesStillReachTheGameWhileTheStickIsIdle) {
  // The value comes from a scripted device axis without any press. An idle stick must leave it
  // alone and not write its own zero over it.
  script.Add({NextFrame(), ui_test::Kind::Axis, {}, "Horizontal", -1});
  RunTo(NextFrame());
  ExpectAxes({-1, 0}, "arrow key");
}

}  // namespace
