/*
 * Plays games up to the dialogs that interrupt or end them and checks what each button leads to:
 * the result, lose, pause and leave dialogs and the offer to revive for an advertisement. The
 * fixture's helpers drive the real controller to a loss or a revive offer, while RunPeer writes
 * the points and stage numbers that would take long to earn. Most effects come some time after the
 * click, through fades, delays and the advertisement's countdown, so the tests check once right
 * after the action and again after running the clock. Tests that loop over cases bring the game
 * back to the main menu between them, because the cases share one fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/UiBuilder.h"
#include "game/core/Progression.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/AdsReward.h"
#include "game/ui/HouseAdView.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UILose.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "tests/game/support/RunPeer.h"
#include "tests/game/ui/UiFixture.h"

namespace {

class DialogTest : public testing_support::UiTest {
public:
  game::UIResult& result() { return ScreenComponent<game::UIResult>(ui().resultScreen); }
  game::AdsReward& reward() { return ScreenComponent<game::AdsReward>(ui().rewardAds); }
  const std::vector<engine::RecordingAnalytics::Event>& events() {
    return game.scene.System<engine::AnalyticsService>().recorder()->events;
  }
  // A game played and lost the way the game controller ends one.
  void LoseWith(int points) {
    // Play has to be running before the points are written and the game is lost; 1.3 s then covers
    // the wait until the result screen comes up. The ASSERT ends only this helper, not the test
    // that called it.
    StartPlay();
    game::RunPeer::scorePlayer(gm()) = points;
    Lose();
    RunSeconds(1.3f);
    ASSERT_TRUE(Shown(ui().resultScreen));
  }
  // Where the character's death leaves things when a revive is offered.
  void OfferRevive() {
    // The advertisements are loaded before the death, so one is at hand when Die() leads to the
    // offer.
    game.LoadAds();
    StartPlay();
    ASSERT_TRUE(gm().Die());
    ASSERT_EQ(gm().phase(), game::Phase::ReviveOffer);
    game.Frame();
  }
};

TEST_F(DialogTest, TheResultCountsUpInThirtyFourFramesThenHoldsTheFinalScore) {
  result().time = 1;
  game::RunPeer::scorePlayer(gm()) = 100;  // stage 1: multiplier 30 div 30 = 1
  ui().EndGameScreen();
  std::vector<std::string> shown;
  // The label climbs by 3 a frame, so 0 to 99 takes 34 frames; the two frames after that must both
  // read 100, not 102.
  for (int i = 0; i < 36; ++i) {
    game.Frame();
    shown.push_back(result().score->text);
  }
  std::vector<std::string> expected;
  for (int v = 0; v <= 99; v += 3) expected.push_back(std::to_string(v));
  ASSERT_EQ(expected.size(), 34u);
  expected.push_back("100");
  expected.push_back("100");
  EXPECT_EQ(shown, expected);
}

TEST_F(DialogTest, TheBannerShowsOverTheResultAndGoesWithIt) {
  // Without this there would be no loaded banner to show, and the check for a visible one would
  // fail.
  game.LoadAds();
  LoseWith(5);
  EXPECT_TRUE(game.house->banner().visible);
  result().MainMenuClick();
  RunSeconds(0.6f);
  ASSERT_TRUE(Shown(ui().mainMenu));
  EXPECT_FALSE(game.house->banner().visible);
}

// With nothing to count up to, the label must not stay empty or pass through another number on the
// way.
TEST_F(DialogTest, AFinalScoreOfZeroShowsZeroFromTheFirstFrame) {
  game::RunPeer::scorePlayer(gm()) = 0;
  ui().EndGameScreen();
  for (int i = 0; i < 5; ++i) {
    game.Frame();
    EXPECT_EQ(result().score->text, "0");
  }
}

TEST_F(DialogTest, TheFinalScoreIsThePointsTimesTheStageMultiplier) {
  game::RunPeer::stageCheck(gm()) = 105;
  game::RunPeer::distanceTemp(gm()) = 40;
  game::RunPeer::scorePlayer(gm()) = 40;
  // The multiplier is a whole-number division of the stage's end by its length: 105 div 40 = 2,
  // the remainder is dropped, and 40 points become 80.
  EXPECT_EQ(result().FinalScore(), 80);
}

TEST_F(DialogTest, LeavingThePausedGameReportsAFailAtTheStageStart) {
  // The stage numbers agree with each other: stage 2 ends at 65 and is 35 long, so it starts at
  // 30. The report must carry that 30 and not the 52.5 reached.
  stage().stageCount = 2;
  game::RunPeer::stageCheck(gm()) = 65;
  game::RunPeer::distanceTemp(gm()) = 35;
  game::RunPeer::distance(gm()) = 30;
  StartPlay();
  game::RunPeer::score(gm()) = 52.5f;  // run on into the stage
  hud().PauseClick();
  game.Frame();  // the dialog shows with the frame
  Tap(*ScreenComponent<game::UIPause>(ui().pauseScreen).mainMenu);
  ASSERT_FALSE(events().empty());
  const auto& fail = events().back();
  EXPECT_EQ(fail.status, engine::ProgressionStatus::Fail);
  EXPECT_EQ(fail.field1, engine::Application::version);
  EXPECT_EQ(fail.field2, "00002");
  // The field is text, so it is parsed back to a number and the check does not depend on how many
  // decimals were written.
  EXPECT_EQ(std::stof(fail.field3), 30.0f)
      << "the start distance of the stage, not the distance reached: " << fail.field3;
  EXPECT_TRUE(Shown(ui().mainMenu));
  EXPECT_FALSE(Shown(ui().inGame));
  EXPECT_FALSE(gm().isGameStarted());
  EXPECT_FALSE(gm().isGamePaused());
  EXPECT_EQ(game.scene.time.timeScale, 1.0f);
}

// Each case leaves the same lost game several times over before the fade has run. Coins start at 7
// and the game is worth 40 at a multiplier of 1, so 47 is right and a second credit would show as
// 87.
TEST_F(DialogTest, TheCoinsOfAGameAreCreditedOnceHoweverOftenItIsLeft) {
  struct Case {
    const char* name;
    std::function<void(DialogTest&)> leave;
    bool toMenu;
  } cases[] = {
      {"main menu, again, back key, retry",
       [](DialogTest& t) {
         t.result().MainMenuClick();
         t.result().MainMenuClick();
         t.PressBack();
         t.result().Retry();
       },
       true},
      {"retry, again, main menu",
       [](DialogTest& t) {
         t.result().Retry();
         t.Tap(*t.result().retry);
         t.result().MainMenuClick();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui().fadeScreen->SetSwitchedOn(false);
    game::RunPeer::coin(gm()) = 7;
    LoseWith(40);
    c.leave(*this);
    EXPECT_EQ(gm().coin(), 47);
    RunSeconds(1.2f);
    // Checked again after the fade, because the credit must not be repeated when the delayed part
    // of leaving runs; the stored value has to match as well.
    EXPECT_EQ(gm().coin(), 47);
    EXPECT_EQ(game.scene.settings().GetInt("coin", 0), 47);
    EXPECT_EQ(gm().scorePlayer(), 0) << "cleared by the fade";
    EXPECT_FALSE(Shown(ui().resultScreen));
    EXPECT_EQ(Shown(ui().mainMenu), c.toMenu);
    EXPECT_EQ(gm().isGameStarted(), !c.toMenu);
    // A retry leaves a game running, so it is left through the pause dialog to bring the fixture
    // back to the main menu.
    if (!c.toMenu) {
      hud().PauseClick();
      ScreenComponent<game::UIPause>(ui().pauseScreen).MainMenuClick();
    }
  }
}

TEST_F(DialogTest, TheLoseDialogShowsTheFinalScoreAndLeadsBackOrOn) {
  engine::SceneObject* dialog = engine::CreateUIObject(*ui().canvas, "LoseDialog");
  // Kept switched off while it is built, so that the label and buttons are assigned before the
  // dialog is first shown.
  dialog->SetSwitchedOn(false);
  game::ui::Screen(*dialog, game::ui::palette::CLEAR, false);
  auto* lose = dialog->Add<game::UILose>();
  lose->score = &game::ui::Label(*dialog, "Score", game::ui::At(0.5f, 0.5f, 600, 100), "", 60);
  lose->backToMenu = &game::ui::TextButton(*dialog, "Menu", game::ui::At(0.5f, 0.3f, 500, 150), "MENU");
  lose->retry = &game::ui::TextButton(*dialog, "Retry", game::ui::At(0.5f, 0.15f, 500, 150), "RETRY");

  LoseWith(40);
  // The 40 points are still there after the loss, and 105 div 40 = 2 makes them the 80 shown
  // below. The numbers must be in place before the dialog is switched on, since the text is read
  // right after that.
  game::RunPeer::stageCheck(gm()) = 105;
  game::RunPeer::distanceTemp(gm()) = 40;
  dialog->SetSwitchedOn(true);
  EXPECT_EQ(lose->score->text, "Score : 80") << "the points times the stage multiplier";

  game.Frame();
  Tap(*lose->retry);
  RunSeconds(1.2f);
  EXPECT_TRUE(gm().isGameStarted()) << "a retry starts a new game";
  EXPECT_TRUE(Shown(ui().inGame));
  EXPECT_FALSE(dialog->switchedOn());

  // The dialog is opened a second time over a running game, so the menu button has to end that
  // game too.
  dialog->SetSwitchedOn(true);
  game.Frame();
  Tap(*lose->backToMenu);
  EXPECT_TRUE(Shown(ui().mainMenu));
  EXPECT_FALSE(Shown(ui().inGame));
  EXPECT_FALSE(Shown(ui().resultScreen));
  EXPECT_FALSE(gm().isGameStarted());
  EXPECT_FALSE(dialog->switchedOn());
}

// Staying is the big button, and leaving sits at least a finger's width (8 mm on a phone
// of 1080 pixels across at 420 dpi) away from it.
TEST_F(DialogTest, TheLeaveConfirmationKeepsQuittingAFingerAwayFromStaying) {
  auto& leave = ScreenComponent<game::UILeaveConfirmation>(ui().leaveConfirmation);
  PressBack();
  const engine::Rect yes = leave.yes->Find<engine::UiRect>()->screenRect();
  const engine::Rect no = leave.no->Find<engine::UiRect>()->screenRect();
  // Converts the test screen's pixels to those of a screen 1080 across, the one the finger's width
  // is given for.
  const float canvasUnitsPerPixel = 1080.0f / game.scene.System<engine::Input>().screenSize.x;
  // Each term is the free space on one side along one axis, and it is negative where the buttons
  // overlap on that axis. The largest term is therefore positive only when the buttons are really
  // apart.
  const float gap = std::max({yes.min.x - no.max.x, no.min.x - yes.max.x, yes.min.y - no.max.y, no.min.y - yes.max.y});
  // 8 mm is 8 / 25.4 inch, which at 420 dots an inch makes about 132 pixels.
  EXPECT_GE(gap * canvasUnitsPerPixel, 8.0f / 25.4f * 420.0f);
  // Both areas are in the same pixels, so their ratio needs no conversion.
  EXPECT_GT(no.width() * no.height(), 1.3f * yes.width() * yes.height());
}

TEST_F(DialogTest, TheLeaveConfirmationGoesBackOrQuits) {
  auto& leave = ScreenComponent<game::UILeaveConfirmation>(ui().leaveConfirmation);
  PressBack();
  ASSERT_TRUE(Shown(ui().leaveConfirmation));
  Tap(*leave.no);
  EXPECT_TRUE(Shown(ui().mainMenu));
  EXPECT_FALSE(Shown(ui().leaveConfirmation));
  EXPECT_FALSE(game.scene.app.quitRequested());
  PressBack();
  Tap(*leave.yes);
  EXPECT_TRUE(game.scene.app.quitRequested());
}

TEST_F(DialogTest, WatchingTheWholeAdvertisementRevives) {
  OfferRevive();
  Tap(*reward().watchAds);
  EXPECT_EQ(game.house->shownCount(engine::HouseAdNetwork::Format::Rewarded), 1);
  EXPECT_TRUE(Shown(ui().rewardAds)) << "open while the advertisement plays";
  // Long enough for the countdown to run out. The revive still waits for the close button, and
  // closing earlier counts as declining, as the next test shows.
  RunSeconds(5.1f);
  EXPECT_FALSE(gm().isGameStarted()) << "no revive before the ad is closed";
  Tap(*game.handles.adView->closeButton);
  game.Frame();
  EXPECT_FALSE(Shown(ui().rewardAds));
  EXPECT_TRUE(gm().isGameStarted());
  EXPECT_FALSE(gm().isGameEnded());
  EXPECT_TRUE(Shown(ui().inGame));
}

TEST_F(DialogTest, DecliningTheReviveEndsTheGameATenthOfASecondLater) {
  struct Case {
    const char* name;
    std::function<void(DialogTest&)> decline;
  } cases[] = {
      {"skip", [](DialogTest& t) { t.Tap(*t.reward().skipAds); }},
      {"advertisement closed early",
       [](DialogTest& t) {
         t.Tap(*t.reward().watchAds);
         t.RunSeconds(2);
         t.Tap(*t.game.handles.adView->closeButton);
         t.game.Frame();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferRevive();
    c.decline(*this);
    EXPECT_FALSE(Shown(ui().rewardAds));
    // The result must not be there yet right after declining; the 0.2 s below spans the delay of a
    // tenth of a second.
    EXPECT_FALSE(Shown(ui().resultScreen));
    RunSeconds(0.2f);
    EXPECT_TRUE(Shown(ui().resultScreen));
    EXPECT_FALSE(gm().isGameStarted());
    // Clears away the lost game and returns to the menu, so that the next case can start play and
    // be offered a revive again.
    ui().resultScreen->SetSwitchedOn(false);
    gm().EndGame();
    ui().mainMenu->SetSwitchedOn(true);
  }
}

TEST_F(DialogTest, WithoutALoadedAdvertisementWatchingDoesNothingAndTheDialogStays) {
  OfferRevive();
  // The offer was made with an advertisement loaded; only now is it replaced by a request that
  // cannot be filled, so the button is pressed with nothing to show.
  game.house->config().fillRate = 0;
  game.handles.adsManager->RequestRewardedVideo();  // a fresh one that never loads
  Tap(*reward().watchAds);
  RunSeconds(0.5f);
  EXPECT_EQ(game.house->shownCount(engine::HouseAdNetwork::Format::Rewarded), 0);
  EXPECT_TRUE(Shown(ui().rewardAds));
  EXPECT_FALSE(gm().isGameStarted());
}

TEST_F(DialogTest, APauseFromTheBackgroundWhileALostGameEndsDoesNotFreezeTheResult) {
  StartPlay();
  Lose();
  // Goes to the background between the loss and the result, while the in-game screen can still
  // react by pausing.
  VisitTheBackground();
  ASSERT_TRUE(gm().isGamePaused()) << "the in-game screen was still up";
  RunSeconds(1.3f);
  ASSERT_TRUE(Shown(ui().resultScreen));
  EXPECT_FALSE(Shown(ui().pauseScreen));
  EXPECT_FALSE(gm().isGamePaused());
  EXPECT_EQ(game.scene.time.timeScale, 1.0f);
  result().MainMenuClick();
  RunSeconds(0.6f);
  EXPECT_TRUE(Shown(ui().mainMenu)) << "the fade back to the menu runs on scaled time";
}

// The advertisement sends the app to the background, which pauses the game and its
// music; whichever way the advertisement closes, the music comes back with the game, and
// stays muted when the sound is switched off.
TEST_F(DialogTest, TheMusicResumesAfterTheReviveAdvertisement) {
  game::SoundManager& sound = *game::SoundManager::Instance();
  const struct {
    const char* name;
    bool rewarded;
    bool soundOn;
  } cases[] = {{"revived", true, true}, {"closed early", false, true}, {"revived, sound off", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The sound toggle sits on the main menu, so it is set before play starts. It is tapped only
    // when it differs, because a tap flips it.
    if (menu().sound->isOn() != c.soundOn) Tap(*menu().sound);
    OfferRevive();
    Tap(*reward().watchAds);
    VisitTheBackground();
    ASSERT_TRUE(gm().isGamePaused());
    ASSERT_FALSE(sound.BGM->isPlaying()) << "the pause holds the music";
    // Skipping the countdown is what makes the other case an early close, which ends in the result
    // screen instead of a revive.
    if (c.rewarded) RunSeconds(5.1f);  // the countdown runs on while the game is paused
    Tap(*game.handles.adView->closeButton);
    RunSeconds(0.2f);
    EXPECT_EQ(Shown(ui().resultScreen), !c.rewarded);
    EXPECT_TRUE(sound.BGM->isPlaying());
    // Playing and muted are separate: with the sound off the music runs on silently, so both are
    // checked.
    EXPECT_EQ(sound.BGM->mute, !c.soundOn);
    ui().resultScreen->SetSwitchedOn(false);
    // A revived case is still in play here, so the in-game screen is hidden along with the result
    // before the game is ended.
    ui().inGame->SetSwitchedOn(false);
    gm().EndGame();
    ui().mainMenu->SetSwitchedOn(true);
  }
}

}  // namespace
