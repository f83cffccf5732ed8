#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using engine::Button;
using engine::Slider;
using engine::Toggle;
using engine::Widget;
using testing::ElementsAre;

namespace {

class Widgets : public ui_test::UIFixture {
protected:
  Slider* MakeSlider(float min, float max) {
    engine::SceneObject* o = Panel(*canvasObject, "slider", {0, 0}, {400, 40});
    fill = Panel(*o, "fill", {0, 0}, {400, 40})->Find<engine::Image>();
    auto* s = o->Add<Slider>();
    s->minValue = min;
    s->maxValue = max;
    s->fillImage = fill;
    s->onChange.AddListener([this](float v) { changes.push_back(v); });
    return s;
  }
  engine::Image* fill = nullptr;
  std::vector<float> changes;
};

TEST_F(Widgets, SliderClampsWhatItIsGivenToItsRange) {
  struct Case {
    float min, max, given, shown, normalized;
  };
  const Case cases[] = {
      {0, 1, 22.5f, 1, 1},  // the battery set far above full shows full
      {0, 1, -3, 0, 0},     // and below empty shows empty
      {0, 1, 0.25f, 0.25f, 0.25f},
      {0, 10, 5, 5, 0.5f},  // the barrier gauge's range
      {0, 10, 12, 10, 1},
      {2, 2, 5, 2, 0},  // an empty range shows its one value, unfilled
      {1, 0, 3, 1, 0},  // a range given upside down still clamps
  };
  for (const Case& c : cases) {
    Slider* s = MakeSlider(c.min, c.max);
    s->SetValue(c.given);
    EXPECT_FLOAT_EQ(s->value(), c.shown) << c.given << " in [" << c.min << ", " << c.max << "]";
    EXPECT_FLOAT_EQ(s->valueFraction(), c.normalized) << c.given;
    EXPECT_FLOAT_EQ(fill->fillFraction, c.normalized) << "the fill follows the value";
    scene.DestroyAtOnce(&s->object());
  }
}

TEST_F(Widgets, SliderNotifiesOnlyWhenTheShownValueChanges) {
  Slider* s = MakeSlider(0, 1);
  s->SetValue(22.5f);
  s->SetValue(22.5f);
  s->SetValue(5);  // still shows 1
  s->SetValue(std::numeric_limits<float>::quiet_NaN());
  s->SetValue(0.5f);
  s->SetValueQuietly(0.75f);
  s->SetValue(0.75f);
  EXPECT_THAT(changes, ElementsAre(1.0f, 0.5f));
  EXPECT_FLOAT_EQ(s->value(), 0.75f) << "a NaN is ignored, the silent set is kept";

  s->maxValue = 0.5f;  // a narrower range re-clamps; the fill catches up at the frame's end
  EXPECT_FLOAT_EQ(s->value(), 0.5f);
  RunTo(1);
  EXPECT_FLOAT_EQ(fill->fillFraction, 1.0f);
}

// On the 400-unit bar from 0 to 10: the value jumps to the press, follows the drag even
// off the bar, and stops with the release; a switched-off slider does not move.
TEST_F(Widgets, SliderFollowsThePointerFromThePressToTheRelease) {
  Slider* s = MakeSlider(0, 10);
  const int64_t f = NextFrame();
  Down(f, {100, 20});
  Move(f + 1, {300, 20});
  Move(f + 2, {900, 500});
  Move(f + 3, {-50, 20});
  Up(f + 4, {-50, 20});
  Move(f + 5, {200, 20});
  RunTo(f + 5);
  EXPECT_THAT(changes, ElementsAre(2.5f, 7.5f, 10.0f, 0.0f));
  EXPECT_FALSE(s->isHeld());

  s->takesPresses = false;
  Tap({200, 20}, {200, 20});
  EXPECT_FLOAT_EQ(s->value(), 0.0f);

  s->takesPresses = true;
  s->direction = Slider::Direction::RightToLeft;
  Tap({100, 20}, {100, 20});
  EXPECT_FLOAT_EQ(s->value(), 7.5f) << "the value grows leftwards";
}

// The keys' focus on a slider: the arrows along it step the value, the ones across it
// move the focus on.
TEST_F(Widgets, ArrowsAlongAFocusedSliderStepItsValue) {
  auto& focus = scene.System<engine::FocusSystem>();
  Slider* s = MakeSlider(0, 10);
  s->SetValue(5);
  Button* above = Panel(*canvasObject, "above", {0, 200}, {400, 100})->Add<Button>();
  using C = engine::Input::Command;
  auto key = [&](C c) {
    const int64_t f = NextFrame();
    script.CommandDown(f, c);
    script.CommandUp(f + 1, c);
    RunTo(f + 1);
  };
  focus.Focus(s);
  const struct {
    C command;
    float value;
  } steps[] = {{C::Right, 6}, {C::Right, 7}, {C::Left, 6}, {C::Down, 6}};
  for (const auto& step : steps) {
    key(step.command);
    EXPECT_FLOAT_EQ(s->value(), step.value);
    EXPECT_EQ(focus.focused(), s);
  }
  key(C::Up);
  EXPECT_EQ(focus.focused(), above) << "across the bar the focus moves";
  EXPECT_FLOAT_EQ(s->value(), 6);
}

TEST_F(Widgets, ToggleRunsItsHandlerOnlyWhenTheValueChanges) {
  engine::SceneObject* o = Panel(*canvasObject, "toggle", {0, 0}, {100, 100});
  auto* check = Panel(*o, "check", {0, 0}, {100, 100})->Find<engine::Image>();
  auto* t = o->Add<Toggle>();
  t->graphic = check;
  std::vector<bool> calls;
  t->onChange.AddListener([&](bool on) { calls.push_back(on); });

  ASSERT_TRUE(t->isOn());
  t->SetOn(true);  // already on
  EXPECT_TRUE(calls.empty());
  t->SetOn(false);
  t->SetOn(false);
  EXPECT_FALSE(check->enabled) << "the check mark hides while off";
  t->SetOnQuietly(true);
  EXPECT_TRUE(check->enabled);
  t->SetOn(true);
  EXPECT_THAT(calls, ElementsAre(false));

  Tap({50, 50}, {50, 50});
  EXPECT_FALSE(t->isOn()) << "a press flips it";
  EXPECT_THAT(calls, ElementsAre(false, false));
}

// A press needs the pointer to go down and come up over an takesPresses button.
TEST_F(Widgets, ButtonClicksOnlyForAPressAndReleaseInside) {
  engine::SceneObject* o = Panel(*canvasObject, "button", {100, 100}, {200, 100});
  Panel(*o, "label", {10, 10}, {50, 50});  // a child image hits the button too
  auto* b = o->Add<Button>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });

  struct Case {
    const char* name;
    glm::vec2 down, up;
    bool takesPresses;
    int clicks;
  };
  const Case cases[] = {
      {"inside, inside", {150, 150}, {250, 180}, true, 1},
      {"on its child", {120, 120}, {120, 120}, true, 1},
      {"inside, released outside", {150, 150}, {500, 150}, true, 0},
      {"outside, released inside", {50, 50}, {150, 150}, true, 0},
      {"not takesPresses", {150, 150}, {150, 150}, false, 0},
  };
  for (const Case& c : cases) {
    clicks = 0;
    b->takesPresses = c.takesPresses;
    Tap(c.down, c.up);
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_FALSE(b->isHeld()) << c.name;
  }
  EXPECT_EQ(b->state(), Widget::State::Disabled);
  EXPECT_EQ(b->stateColor(), b->disabledColor);

  // Losing interactability while held cancels the click.
  b->takesPresses = true;
  clicks = 0;
  Down(NextFrame(), {150, 150});
  RunTo(NextFrame());
  b->takesPresses = false;
  Up(NextFrame(), {150, 150});
  RunTo(NextFrame());
  EXPECT_EQ(clicks, 0);
}

TEST_F(Widgets, ButtonLooksPressedOnlyWhileHeldOverIt) {
  engine::SceneObject* o = Panel(*canvasObject, "button", {100, 100}, {200, 100});
  auto* b = o->Add<Button>();
  EXPECT_EQ(b->tintTarget, o->Find<engine::Image>());
  const int64_t f = NextFrame();
  Down(f, {150, 150});
  Move(f + 1, {500, 500});
  Move(f + 2, {160, 150});
  Up(f + 3, {160, 150});
  std::vector<Widget::State> seen;
  for (int64_t i = f; i <= f + 3; ++i) {
    RunTo(i);
    seen.push_back(b->state());
  }
  using S = Widget::State;
  EXPECT_THAT(seen, ElementsAre(S::Pressed, S::Normal, S::Pressed, S::Normal));
}

// Listeners that edit the listener list from inside a click must not break the call.
TEST_F(Widgets, ClickListenersMayReplaceTheListenersWhileRunning) {
  auto* b = Panel(*canvasObject, "button", {0, 0}, {100, 100})->Add<Button>();
  std::vector<std::string> log;
  b->onClick.AddListener([&] {
    log.push_back("first");
    b->onClick.ClearListeners();
    b->onClick.AddListener([&] { log.push_back("replacement"); });
  });
  b->onClick.AddListener([&] { log.push_back("second"); });
  Tap({50, 50}, {50, 50});
  EXPECT_THAT(log, ElementsAre("first"));
  Tap({50, 50}, {50, 50});
  EXPECT_THAT(log, ElementsAre("first", "replacement"));
  EXPECT_EQ(b->onClick.listenerCount(), 1u);
}

}  // namespace
