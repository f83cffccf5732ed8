/*
 * Puts the game into one situation after another, presses the back key once and checks what that
 * press did. A table pairs a setUp function, which drives the game there, with a check function
 * that reads the screens and the controller afterwards. One parameterised test runs setUp, the
 * press and check in that order. Each entry runs as a test of its own on a fresh fixture, so an
 * entry cannot build on what another left behind.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/ui/UIResult.h"
#include "tests/game/support/RunPeer.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using testing_support::UiTest;

// The back key, in every situation the screen manager tells apart: how the game gets
// there, then what one press must have done.
struct BackKeyCase {
  const char* name;
  std::function<void(UiTest&)> setUp;
  std::function<void(UiTest&)> check;
};

// UiTest already brings gtest's Test base, so only the parameter interface is added; TestWithParam
// would bring a second Test base.
class BackKeyTest : public UiTest, public ::testing::WithParamInterface<BackKeyCase> {};

TEST_P(BackKeyTest, OnePress) {
  GetParam().setUp(*this);
  PressBack();
  GetParam().check(*this);
}

const BackKeyCase kCases[] = {
    {"PlayOpensThePauseDialog", [](UiTest& f) { f.StartPlay(); },
     [](UiTest& f) {
       EXPECT_TRUE(f.Shown(f.ui().pauseScreen));
       EXPECT_TRUE(f.gm().isGamePaused());
       EXPECT_EQ(f.game.scene.time.timeScale, 0.0f);
     }},
    {"PauseResumes",
     [](UiTest& f) {
       f.StartPlay();
       f.ui().UIG->PauseClick();
     },
     [](UiTest& f) {
       EXPECT_FALSE(f.Shown(f.ui().pauseScreen));
       EXPECT_TRUE(f.Shown(f.ui().inGame));
       EXPECT_FALSE(f.gm().isGamePaused());
       EXPECT_EQ(f.game.scene.time.timeScale, 1.0f);
     }},
    {"TutorialIgnoresIt",
     [](UiTest& f) {
       f.menu().StartClick();
       f.game.Frame();
     },
     [](UiTest& f) {
       EXPECT_TRUE(f.Shown(f.ui().tutorialScreen));
       EXPECT_FALSE(f.Shown(f.ui().pauseScreen));
       EXPECT_FALSE(f.Shown(f.ui().leaveConfirmation));
       EXPECT_FALSE(f.Shown(f.ui().mainMenu));
       EXPECT_FALSE(f.gm().isGameStarted());
     }},
    {"ResultGoesToTheMainMenu",
     [](UiTest& f) {
       f.StartPlay();
       // At a stage multiplier of 1 these 12 points become the 12 coins that check looks for.
       game::RunPeer::scorePlayer(f.gm()) = 12;
       f.Lose();
       f.RunSeconds(1.3f);
       ASSERT_TRUE(f.Shown(f.ui().resultScreen));
     },
     [](UiTest& f) {
       EXPECT_EQ(f.gm().coin(), 12) << "as the main-menu button: the coins are credited";
       // The coins are credited with the press itself, but the menu comes only after the fade,
       // which 0.6 s covers.
       f.RunSeconds(0.6f);
       EXPECT_TRUE(f.Shown(f.ui().mainMenu));
       EXPECT_FALSE(f.Shown(f.ui().resultScreen));
       EXPECT_FALSE(f.gm().isGameEnded());
     }},
    {"MainMenuAsksToLeave", [](UiTest& f) { f.ui().fadeScreen->SetSwitchedOn(true); },
     [](UiTest& f) {
       EXPECT_TRUE(f.Shown(f.ui().leaveConfirmation));
       EXPECT_FALSE(f.Shown(f.ui().mainMenu));
       // setUp raised the fade on purpose. It comes after the confirmation in the canvas order, so
       // the press has to take it down as well.
       EXPECT_FALSE(f.Shown(f.ui().fadeScreen));
     }},
    {"LeaveConfirmationReturnsToTheMainMenu", [](UiTest& f) { f.PressBack(); },
     [](UiTest& f) {
       // The press in setUp opened the dialog, so the press under test is the second one.
       EXPECT_TRUE(f.Shown(f.ui().mainMenu));
       EXPECT_FALSE(f.Shown(f.ui().leaveConfirmation));
       EXPECT_FALSE(f.game.scene.app.quitRequested());
     }},
    {"UpgradeScreenReturnsHome", [](UiTest& f) { f.ui().UIState(1); },
     [](UiTest& f) {
       EXPECT_EQ(f.ui().curStateValue(), 0);
       EXPECT_TRUE(f.Shown(f.ui().mainMenu));
       EXPECT_FALSE(f.Shown(f.ui().upgradeScreen));
       EXPECT_FALSE(f.Shown(f.ui().leaveConfirmation));
     }},
};

// The case names become part of the gtest names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BackKeyCase>& info) { return info.param.name; });

}  // namespace
