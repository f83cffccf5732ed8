/*
 * Checks the in-game screen against numbers written straight into the run: labels, combo gauge,
 * battery colours, stage bar, touch hint, deflection flash and tutorial. Most tests switch the
 * screen on over an idle controller, set one value through RunPeer, run some frames and read the
 * widgets back; the others start real play. Waits are counted in frames of a thirtieth of a
 * second, so 15 frames are half a second. The last part adds up the area of the drawn images to
 * keep the cost of filling the screen low.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIDeflect.h"
#include "game/ui/UIPause.h"
#include "tests/game/support/RunPeer.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using game::UIGameplay;

class HudTest : public testing_support::UiTest {
protected:
  // The in-game screen over idle managers: no spawners, nothing that can end the run.
  void ShowHud(bool playing) {
    // The flag is written directly, so the screen comes up without the controller starting a game.
    // Only the touch hint's test asks for a run that counts as started.
    game::RunPeer::isGameStarted(gm()) = playing;
    game::RunPeer::timer(gm()) = 1000;  // the combo never lapses during a test
    ui().inGame->SetSwitchedOn(true);
  }
  float gauge() { return hud().comboGauge->value(); }
};

TEST_F(HudTest, WhilePausedTheLabelsAreStillWrittenAndTheTimersStandStill) {
  StartPlay();
  game::RunPeer::timer(gm()) = 1000;
  game::RunPeer::comboBarrier(gm()) = 5;
  // Six frames are 0.2 s, enough for the gauge and the hint's timer to leave zero; a frozen value
  // could not be told from an unused one otherwise.
  game.Frames(6);
  hud().PauseClick();
  game.Frame();
  const float gaugeBefore = gauge();
  const float hintBefore = hud().timerTutorial;
  ASSERT_GT(gaugeBefore, 0.0f);
  ASSERT_GT(hintBefore, 0.0f);

  // These are changed during the pause, so the labels can only show them if they are still written
  // while time stands still. The bar reads 15 of the stage's 30, which is 0.5.
  game::RunPeer::scorePlayer(gm()) = 42;
  game::RunPeer::combo(gm()) = 3;
  game::RunPeer::score(gm()) = 15;
  game.Frames(10);
  EXPECT_EQ(hud().scoreText->text, "42");
  EXPECT_EQ(hud().comboText->text, "Combo 3X");
  EXPECT_TRUE(hud().combo->switchedOn());
  EXPECT_FLOAT_EQ(hud().distance->value(), 0.5f);
  EXPECT_FLOAT_EQ(gauge(), gaugeBefore);
  EXPECT_FLOAT_EQ(hud().timerTutorial, hintBefore);
}

TEST_F(HudTest, TheComboLabelShowsFromAComboOfTwo) {
  ShowHud(false);
  struct Case {
    int combo;
    bool shown;
  } cases[] = {{0, false}, {1, false}, {2, true}, {1, false}};
  for (const Case& c : cases) {
    game::RunPeer::combo(gm()) = c.combo;
    game.Frame();
    EXPECT_EQ(hud().combo->switchedOn(), c.shown) << "combo " << c.combo;
  }
  game::RunPeer::combo(gm()) = 2;
  game.Frame();
  EXPECT_EQ(hud().comboText->text, "Combo 2X");
}

TEST_F(HudTest, TheGaugeClimbsDropsAtOnceAndDrains) {
  // A leftover value is planted before the screen is switched on, so that the zero below must come
  // from the activation.
  hud().comboGauge->SetValue(7);
  ShowHud(false);
  EXPECT_EQ(gauge(), 0.0f) << "a new game starts with an empty gauge";

  game::RunPeer::comboBarrier(gm()) = 4;
  // 15 frames at two units a second give 1.0. The sixty after that would carry it to 5, but it has
  // to stop at the charge of 4.
  game.Frames(15);
  EXPECT_NEAR(gauge(), 1.0f, 1e-4) << "two units a second";
  game.Frames(60);
  EXPECT_FLOAT_EQ(gauge(), 4.0f) << "it stops at the charge";

  // Set above the charge of 4 by hand. Draining at seven units a second would leave about 5.77
  // after one frame, so reading 4 shows that it jumps.
  hud().comboGauge->SetValue(6);
  game.Frame();
  EXPECT_FLOAT_EQ(gauge(), 4.0f) << "a lower charge above zero is shown at once";

  game::RunPeer::comboBarrier(gm()) = 12;
  // The climb from 4 to 10 needs 3 s, or 90 frames; the rest shows that the gauge stays at the cap
  // although the charge is 12.
  game.Frames(240);
  EXPECT_EQ(hud().g, 10);
  EXPECT_FLOAT_EQ(gauge(), 10.0f) << "a charge above 10 counts as 10";

  game::RunPeer::comboBarrier(gm()) = 0;
  // Half a second at seven units a second takes 3.5 off the 10. The tolerance allows for the
  // rounding of fifteen small steps.
  game.Frames(15);
  EXPECT_NEAR(gauge(), 6.5f, 1e-4) << "seven units a second at no charge";
  game.Frames(60);
  EXPECT_EQ(gauge(), 0.0f);
}

TEST_F(HudTest, TheGaugeTintFollowsTheCombo) {
  ShowHud(false);
  const auto& bar = hud().colorBar;
  struct Case {
    int combo;
    engine::Color32 tint;
  } cases[] = {{0, bar[1]}, {1, bar[1]}, {3, bar[1]}, {4, bar[3]}, {5, bar[0]}, {6, bar[1]}, {7, bar[2]}, {8, bar[3]}};
  for (const Case& c : cases) {
    game::RunPeer::combo(gm()) = c.combo;
    game.Frame();
    EXPECT_EQ(hud().gaugeImage->color, c.tint) << "combo " << c.combo;
  }
}

TEST_F(HudTest, TheBatteryIconTurnsYellowAtAHalfAndRedBelowAQuarter) {
  ShowHud(false);
  struct Case {
    float value;
    engine::Color32 tint;
  } cases[] = {{1.0f, UIGameplay::BATTERY_HIGH}, {0.5f, UIGameplay::BATTERY_HIGH},   {0.49f, UIGameplay::BATTERY_MID},
               {0.25f, UIGameplay::BATTERY_MID}, {0.2499f, UIGameplay::BATTERY_LOW}, {0.0f, UIGameplay::BATTERY_LOW}};
  for (const Case& c : cases) {
    hud().batteryShield->SetValue(c.value);
    game.Frame();
    EXPECT_EQ(hud().shieldSprite->color, c.tint) << "battery " << c.value;
    EXPECT_EQ(hud().shieldSpriteMid->color, c.tint) << "battery " << c.value;
  }
  // The loop compares against the constants themselves, so a changed constant would go unnoticed
  // there; these lines fix the actual colours.
  EXPECT_EQ(UIGameplay::BATTERY_HIGH, (engine::Color32{0, 255, 31, 255}));
  EXPECT_EQ(UIGameplay::BATTERY_MID, (engine::Color32{235, 243, 0, 255}));
  EXPECT_EQ(UIGameplay::BATTERY_LOW, (engine::Color32{255, 69, 69, 255}));
}

TEST_F(HudTest, TheStageBarCountsFromZeroInStageOneAndFromTheStageStartLater) {
  struct Case {
    int stage, stageCheck, distanceTemp, distance;
    float score, bar;
    const char *now, *next;
  } cases[] = {{1, 30, 30, 0, 15, 0.5f, "1", "2"}, {3, 105, 40, 65, 75, 0.25f, "3", "4"}};
  for (const Case& c : cases) {
    // Switched off first, so that ShowHud is a real activation for the second case too and the
    // screen takes up the new stage numbers.
    ui().inGame->SetSwitchedOn(false);
    stage().stageCount = c.stage;
    game::RunPeer::stageCheck(gm()) = c.stageCheck;
    game::RunPeer::distanceTemp(gm()) = c.distanceTemp;
    game::RunPeer::distance(gm()) = c.distance;
    ShowHud(false);
    game::RunPeer::score(gm()) = c.score;
    game.Frame();
    EXPECT_FLOAT_EQ(hud().distance->value(), c.bar) << "stage " << c.stage;
    EXPECT_EQ(hud().stageNow->text, c.now);
    EXPECT_EQ(hud().nextStage->text, c.next);
  }
}

TEST_F(HudTest, TheTouchHintShowsAfterTwoAndAHalfSecondsWithoutATouch) {
  ShowHud(true);
  // 74 frames are 2.47 s and 76 are 2.53 s. The 75th, right at 2.5 s, is avoided because rounding
  // could put it on either side.
  game.Frames(74);
  EXPECT_FALSE(hud().tutorial->switchedOn());
  game.Frames(2);
  EXPECT_TRUE(hud().tutorial->switchedOn());

  const glm::vec2 middle = game.input->screenSize * 0.5f;
  game.script.PointerDown(game.frame() + 1, middle);
  // The finger is down from the next frame and released 30 frames later, so the single frame and
  // the 29 after it all see a touch.
  game.script.PointerUp(game.frame() + 31, middle);
  game.Frame();
  EXPECT_FALSE(hud().tutorial->switchedOn()) << "a touch hides it at once";
  game.Frames(29);
  EXPECT_FALSE(hud().tutorial->switchedOn()) << "and keeps it hidden while the finger stays";
  EXPECT_EQ(hud().timerTutorial, 0.0f);

  game.Frame();  // released
  // With the release frame this makes 74 frames since the last touch, and two more make 76, the
  // same margins as at the start.
  game.Frames(73);
  EXPECT_FALSE(hud().tutorial->switchedOn());
  game.Frames(2);
  EXPECT_TRUE(hud().tutorial->switchedOn()) << "2.5 s after the last frame with a touch";
}

TEST_F(HudTest, TheComboLabelPopsOnlyWhileItShows) {
  ShowHud(false);
  engine::Animator& pop = *hud().comboAnim;
  hud().ComboCalling();
  EXPECT_FALSE(pop.GetBool("IsActive")) << "a hidden label does not pop";

  game::RunPeer::combo(gm()) = 2;
  game.Frame();
  hud().ComboCalling();
  EXPECT_TRUE(pop.GetBool("IsActive"));
  float largest = 1.0f;
  // Twelve frames, 0.4 s, are enough for the whole pop, so the largest scale is recorded on the
  // way and the label is back to normal after the loop.
  for (int i = 0; i < 12; ++i) {
    game.Frame();
    largest = std::max(largest, hud().combo->transform.localScale.x);
  }
  EXPECT_GT(largest, 1.2f) << "the label swells";
  EXPECT_FALSE(pop.GetBool("IsActive")) << "the pop's end lowers the flag for the next one";
  EXPECT_EQ(pop.stateName(), "Idle");
  EXPECT_FLOAT_EQ(hud().combo->transform.localScale.x, 1.0f);
}

TEST_F(HudTest, ActivationFillsTheBatteryShowsTheJoystickAndLiftsTheFade) {
  // Battery, fade and joystick are all set to the opposite of what is expected, so the checks
  // below prove that the activation changed them.
  ui().battery->SetValue(0.3f);
  ui().fadeScreen->SetSwitchedOn(true);
  ui().virtualJoystick->SetSwitchedOn(false);
  game.LoadAds();
  StartPlay();
  EXPECT_FLOAT_EQ(ui().battery->value(), 1.0f);
  EXPECT_EQ(ui().battery, hud().batteryShield);
  EXPECT_TRUE(ui().virtualJoystick->switchedOn());
  EXPECT_FALSE(ui().fadeScreen->switchedOn());
  EXPECT_EQ(hud().stageNow->text, "1");
  EXPECT_EQ(hud().nextStage->text, "2");
  EXPECT_TRUE(game.house->banner().visible);

  ui().inGame->SetSwitchedOn(false);
  EXPECT_FALSE(game.house->banner().visible) << "leaving the in-game screen hides the banner";
}

TEST_F(HudTest, GoingToTheBackgroundPausesOnlyFromTheInGameScreen) {
  struct Case {
    bool inGame;
    // The paused case comes last because nothing here resumes the game, and a time scale of 0
    // would carry over into a case after it.
    bool paused;
  } cases[] = {{false, false}, {true, true}};
  for (const Case& c : cases) {
    if (c.inGame) StartPlay();
    VisitTheBackground();
    EXPECT_EQ(gm().isGamePaused(), c.paused) << (c.inGame ? "in game" : "main menu");
    EXPECT_EQ(Shown(ui().pauseScreen), c.paused);
    EXPECT_EQ(game.scene.time.timeScale, c.paused ? 0.0f : 1.0f);
  }
}

TEST_F(HudTest, TheFlashIsNotRestartedWhileItShowsAndLeavesInRealTime) {
  for (float timeScale : {1.0f, 0.0f}) {
    auto& flash = *ui().deflectScreen->Find<game::UIDeflect>();
    game.scene.time.timeScale = timeScale;
    game::RunPeer::combo(gm()) = 1;
    // A combo of 1 picks colorChange[1]. Only red and green are compared with the table below.
    ui().CallDeflect();
    const engine::Color32 first = flash.deflectImage->color;
    EXPECT_EQ(flash.t, 1);
    EXPECT_EQ(first.r, flash.colorChange[1].r);
    EXPECT_EQ(first.g, flash.colorChange[1].g);
    game.Frames(3);
    game::RunPeer::combo(gm()) = 5;  // another deflection, another tint, while it still shows
    ui().CallDeflect();
    EXPECT_EQ(flash.t, 1) << "not re-tinted";
    // 3 + 4 frames are 0.23 s after the first deflection, and the eighth passes 0.25 s. Had the
    // second call restarted the flash, it would still show then.
    game.Frames(4);
    EXPECT_TRUE(ui().deflectScreen->switchedOn()) << "7 frames after the first deflection";
    game.Frame();
    EXPECT_FALSE(ui().deflectScreen->switchedOn()) << "0.25 s after the first deflection, time scale " << timeScale;
  }
}

TEST_F(HudTest, TheTutorialComesBeforeTheFirstGameOfARunOnly) {
  menu().StartClick();
  game.Frame();
  EXPECT_TRUE(Shown(ui().tutorialScreen));
  EXPECT_TRUE(Shown(ui().inGame));
  game.Frames(10);
  EXPECT_FALSE(gm().isGameStarted()) << "the tutorial starts the game";

  Tap(hud());  // anywhere on the screen
  EXPECT_FALSE(Shown(ui().tutorialScreen));
  EXPECT_TRUE(gm().isGameStarted());

  // Leaves the first game through the pause dialog, so that the second start comes from the menu
  // within the same boot.
  hud().PauseClick();
  ScreenComponent<game::UIPause>(ui().pauseScreen).MainMenuClick();
  game.Frame();
  menu().StartClick();
  EXPECT_FALSE(Shown(ui().tutorialScreen));
  EXPECT_TRUE(gm().isGameStarted()) << "the second start goes straight into play";
}

TEST_F(HudTest, TheTutorialStartsTheGameByItselfAfterThreeSeconds) {
  menu().StartClick();
  // 2.9 s and then 3.1 s lie on either side of the three seconds, and no touch is made in between.
  RunSeconds(2.9f);
  EXPECT_FALSE(gm().isGameStarted());
  RunSeconds(0.2f);
  EXPECT_TRUE(gm().isGameStarted());
  EXPECT_FALSE(Shown(ui().tutorialScreen));
}

}  // namespace

namespace {

// The share of the screen the UI pass fills, in screens: every drawn image's rectangle
// within the screen, as the renderer sends it (text left out: it is small).
double ImageFill(engine::Scene& scene) {
  const auto* ui = scene.FindSystem<engine::UISystem>();
  const glm::vec2 screen = scene.System<engine::Input>().screenSize;
  double pixels = 0;
  for (const engine::Canvas* canvas : ui->canvases()) {
    if (!canvas->enabled) continue;
    canvas->ForEachInDrawOrder([&](engine::SceneObject& o) {
      for (const auto& c : o.components()) {
        const auto* image = dynamic_cast<const engine::Image*>(c.get());
        // Images that put nothing on the screen are left out: switched off, fully transparent, or
        // a bar whose filled part is empty.
        if (!image || !image->enabled || image->color.a == 0 || image->FilledScreenRect().width() <= 0) continue;
        const engine::Rect r = image->screenRect();
        // Only the part inside the screen counts. An image wholly outside gives a negative width
        // or height, and both are tested, since two negatives would multiply to a positive area.
        const double w = std::min(r.max.x, screen.x) - std::max(r.min.x, 0.0f);
        const double h = std::min(r.max.y, screen.y) - std::max(r.min.y, 0.0f);
        // Overlapping images are added up without merging, since each layer costs its own filling:
        // two full-screen images make 2.0, not 1.0.
        if (w > 0 && h > 0) pixels += w * h;
      }
    });
  }
  return pixels / (static_cast<double>(screen.x) * screen.y);
}

// The shades behind the HUD's bars are one fading image each, not dozens of stacked
// bands: on a fill-rate-bound device the UI must not cost more than a screen or two.
TEST_F(HudTest, TheScreensInPlayFillTheScreenAboutOnce) {
  StartPlay();
  game.Frames(30);
  EXPECT_LT(ImageFill(game.scene), 1.5) << "in play";  // 0.67; 11.3 with the bands
  hud().PauseClick();
  // The dimmer and the dialog are drawn on top of the in-game screen and add to its share, so the
  // limit is higher here than in play.
  game.Frames(3);
  EXPECT_LT(ImageFill(game.scene), 3.5) << "paused";  // 2.96 with its full-screen dimmer; 13.6 with the bands
}

}  // namespace
