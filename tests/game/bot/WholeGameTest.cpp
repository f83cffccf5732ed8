#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "engine/io/SettingsStore.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/services/AdsManager.h"
#include "tests/game/support/BootedGame.h"

using testing_support::BootedGame;
using testing_support::TempSettings;

namespace {

// The whole game as a player meets it: boot, start, play stage 1 with the bot's hands on
// the pointer, win it; the progress is saved, and the next launch starts at stage 2.
TEST(WholeGame, TheBotWinsStageOneAndTheNextLaunchStartsAtStageTwo) {
  TempSettings settings;
  float scoreAtWin = 0;
  {
    BootedGame game(settings.path(), 3);
    Autoplay bot(game.scene);
    game.input->SetSource(&bot);
    ASSERT_TRUE(game.Boot());
    game::StageManager* stage = game::StageManager::Instance();
    for (int i = 0; i < 30 * 120 && stage->stageCount < 2; ++i) game.Frame();  // two minutes of play at most
    ASSERT_EQ(stage->stageCount, 2) << "stage 1 was not won in two minutes";
    scoreAtWin = game.handles.gameMaster->score();
    EXPECT_TRUE(game.handles.gameMaster->isGameStarted()) << "the next stage begins at once";
    EXPECT_GE(scoreAtWin, 15.0f) << "the boss comes 15 units before the stage end";
  }
  {
    engine::Log log;
    engine::SettingsStore saved(log, settings.path());
    EXPECT_EQ(saved.GetInt("Stage", 1), 2);
    EXPECT_EQ(saved.GetInt("alrFirst", 0), 1);
    EXPECT_EQ(saved.GetInt("Distance", -1), 30);
    EXPECT_EQ(saved.GetInt("DistanceTemp", -1), 35);
    EXPECT_EQ(saved.GetInt("StageCheck", -1), 65);
    // Score is saved when the stage is won; the run goes on a little before the test stops.
    EXPECT_GT(saved.GetFloat("Score", 0), 0.0f);
    EXPECT_LE(saved.GetFloat("Score", 0), scoreAtWin);
    EXPECT_GE(saved.GetInt("HighScore", -1), 15);
  }
  BootedGame next(settings.path(), 4);
  ASSERT_TRUE(next.Boot());
  EXPECT_EQ(game::StageManager::Instance()->stageCount, 2);
  EXPECT_EQ(next.handles.gameMaster->stageCheck(), 65);
  EXPECT_EQ(next.handles.gameMaster->distanceTemp(), 35);
  EXPECT_EQ(next.handles.gameMaster->distance(), 30);
}

// The ads as a player meets them, with a bot that never raises the shield: it dies, watches
// the rewarded ad to its end, is revived and runs on; later games are lost for good and
// every third result screen shows an interstitial, which it closes.
TEST(WholeGame, TheBotDiesWatchesTheAdIsRevivedAndPlaysOn) {
  BootedGame game("", 5);
  game.house->config().fillRate = 1;
  game.house->config().interstitialCap = 0;
  Autoplay::Tuning careless;
  careless.raiseAheadFrames = careless.raiseTurnFrames = careless.emptyFrames = -1;
  Autoplay bot(game.scene, careless);
  game.input->SetSource(&bot);
  ASSERT_TRUE(game.Boot());
  game::AdsManager& ads = *game.handles.adsManager;
  game::GameManager& gm = *game.handles.gameMaster;
  for (int i = 0; i < 30 * 120 && ads.rewardsEarned == 0; ++i) game.Frame();
  ASSERT_EQ(ads.rewardsEarned, 1) << "no revive in two minutes";
  EXPECT_EQ(bot.stats().watchPresses, 1);
  EXPECT_TRUE(gm.isGameStarted()) << "revived";
  const float scoreAtRevive = gm.score();
  game.Frames(10);
  EXPECT_GT(gm.score(), scoreAtRevive) << "and running on";

  for (int i = 0; i < 30 * 300 && ads.interstitialsShown == 0; ++i) game.Frame();
  EXPECT_EQ(ads.interstitialsShown, 1) << "the third lost game shows one";
  EXPECT_EQ(ads.intCount, 3);
  game.Frames(30 * 5);
  EXPECT_FALSE(game.house->presentation().active) << "the bot closed it";
  EXPECT_EQ(bot.stats().adCloses, bot.stats().watchPresses + 1) << "each rewarded ad and the interstitial";
  EXPECT_EQ(ads.rewardsEarned, bot.stats().watchPresses) << "every ad watched to its end revived";
}

}  // namespace
