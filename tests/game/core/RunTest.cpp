#include <gtest/gtest.h>

#include "engine/app/Log.h"
#include "engine/io/SettingsStore.h"
#include "game/core/DistanceModel.h"
#include "game/core/Run.h"
#include "tests/game/support/BootedGame.h"
#include "tests/game/support/RunPeer.h"

using game::DistanceModel;

namespace {

game::Run AtStage(int stage) {
  const auto d = DistanceModel::ForStage(stage);
  game::Run run;
  game::RunPeer::distance(run) = d.distance;
  game::RunPeer::distanceTemp(run) = d.distanceTemp;
  game::RunPeer::stageCheck(run) = d.stageCheck;
  game::RunPeer::alrFirst(run) = stage > 1 ? 1 : 0;
  return run;
}

}  // namespace

// Every retry and every return to the menu puts the distance back here, so it must be
// where the stage starts in the progression, for the first stage as for later ones.
TEST(Run, ResetToStageStartGoesBackToWhereTheStageStarts) {
  for (int stage : {1, 2, 3, 40, DistanceModel::MAX_STAGE}) {
    game::Run run = AtStage(stage);
    game::RunPeer::score(run) = 1e6f;
    game::RunPeer::ResetToStageStart(run);
    EXPECT_FLOAT_EQ(run.score(), static_cast<float>(DistanceModel::ForStage(stage).distance)) << "stage " << stage;
  }
}

// Won stages, coins and the best distance saved by one run read back into a fresh one
// from the file alone, as a state the progression can reach.
TEST(Run, WonStagesReadBackFromTheFileAsTheSameRun) {
  testing_support::TempSettings settings;
  engine::Log log;
  game::Run played;
  int stage = 1;
  {
    engine::SettingsStore store(log, settings.path());
    EXPECT_EQ(played.LoadProgress(store), "") << "a fresh install is stage 1";
    EXPECT_EQ(played.distance(), 0);
    EXPECT_EQ(played.stageCheck(), 30);
    for (int i = 0; i < 3; ++i) {
      game::RunPeer::score(played) = played.stageCheck() + 1.5f;
      stage = played.WinStage(store, stage);
    }
    game::RunPeer::scorePlayer(played) = 7;
    played.CreditCoins(store);
    played.PayForLevel(store, 10, "SRecoverLevel", 2);
  }
  ASSERT_EQ(stage, 4);
  EXPECT_EQ(played.coin(), 7 * played.StageMultiplier() - 10);

  engine::SettingsStore store(log, settings.path());
  game::Run loaded;
  EXPECT_EQ(loaded.LoadProgress(store), "") << "nothing to rebuild";
  loaded.LoadHighScore(store);
  loaded.LoadCoin(store);
  const game::Run expected = AtStage(4);
  EXPECT_EQ(loaded.distance(), expected.distance());
  EXPECT_EQ(loaded.distanceTemp(), expected.distanceTemp());
  EXPECT_EQ(loaded.stageCheck(), expected.stageCheck());
  EXPECT_EQ(loaded.alrFirst(), 1);
  EXPECT_FLOAT_EQ(loaded.score(), played.score());
  EXPECT_EQ(loaded.highScore(), static_cast<int>(played.score()));
  EXPECT_EQ(loaded.coin(), played.coin());
  EXPECT_EQ(store.GetInt("Stage", 1), 4);
  EXPECT_EQ(store.GetInt("SRecoverLevel", 1), 2);
}
