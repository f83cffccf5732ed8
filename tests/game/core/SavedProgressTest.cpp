/*
 * Boots the game on settings files prepared by hand and checks what it loads, repairs and saves
 * back. A test typically writes its keys through a short-lived store, boots a game on the same
 * path, then reads the managers, the captured log or the file. Where a path is used more than
 * once, the earlier store or game is closed first, by its own block or function, so the later one
 * sees only what reached the file. Private run values are set through RunPeer, which lets a test
 * begin at a limit without playing up to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/core/DistanceModel.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "tests/game/support/BootedGame.h"
#include "tests/game/support/RunPeer.h"
#include "tests/support/ReadOnlyFolder.h"

using game::DistanceModel;
using game::GameManager;
using testing_support::BootedGame;
using testing_support::TempSettings;

namespace {

struct Saved {
  const char* key;
  // 64 bits wide so that a row can hold values far outside the game's own range, such as a coin
  // count of 2^62.
  int64_t value;
};

// The store lives only inside this function, so it is closed before the caller boots a game on the
// same path. Keys not listed stay absent, and the game falls back on its defaults for them.
void Write(const std::string& path, const std::vector<Saved>& keys) {
  engine::Log log;
  engine::SettingsStore store(log, path);
  for (const Saved& k : keys) store.SetInt64(k.key, k.value);
}

// Counts matching lines, not matches: a line holding the text twice still adds 1.
size_t Lines(const engine::Log& log, const std::string& part) {
  size_t n = 0;
  for (const auto& line : log.captured()) n += line.find(part) != std::string::npos;
  return n;
}

TEST(SavedProgress, StatesTheGameCannotReachAreRebuiltFromTheStageAndExtremesClamped) {
  struct Case {
    const char* name;
    std::vector<Saved> keys;
    int stage;
    // In the expected values distance + distanceTemp = stageCheck, and a stage is 5 longer than
    // the one before it: 30, 35, 40, 45. Stage 4 therefore starts at 30 + 35 + 40 = 105 and ends
    // at 105 + 45 = 150. The top stage still fits 32 bits: 1000449975 + 100025 = 1000550000.
    int distance, distanceTemp, stageCheck, alrFirst;
    // True where the saved keys contradict each other or the stage, so that the load must say so
    // in the log. The stage decides the distances; alrFirst has to be 1 above stage 1, while a
    // saved 1 is kept at stage 1.
    bool rebuilt;
  } cases[] = {
      {"fresh install", {}, 1, 0, 30, 30, 0, false},
      {"stage 4 as saved",
       {{"Stage", 4}, {"alrFirst", 1}, {"Distance", 105}, {"DistanceTemp", 45}, {"StageCheck", 150}},
       4,
       105,
       45,
       150,
       1,
       false},
      // An older build, killed after "DistanceTemp" on the first win: multiplier 0.
      {"killed after DistanceTemp", {{"alrFirst", 1}, {"Distance", 30}, {"DistanceTemp", 35}}, 1, 0, 30, 30, 1, true},
      // Killed after "StageCheck": the distances of stage 3, the stage still 2.
      {"stage one behind",
       {{"Stage", 2}, {"alrFirst", 1}, {"Distance", 65}, {"DistanceTemp", 40}, {"StageCheck", 105}},
       2,
       30,
       35,
       65,
       1,
       true},
      {"stage 2 without alrFirst",
       {{"Stage", 2}, {"Distance", 30}, {"DistanceTemp", 35}, {"StageCheck", 65}},
       2,
       30,
       35,
       65,
       1,
       true},
      {"StageCheck at the top", {{"Stage", 3}, {"alrFirst", 1}, {"StageCheck", INT32_MAX}}, 3, 65, 40, 105, 1, true},
      {"DistanceTemp zero", {{"DistanceTemp", 0}, {"StageCheck", 0}}, 1, 0, 30, 30, 0, true},
      {"Stage at the top", {{"Stage", INT32_MAX}}, DistanceModel::MAX_STAGE, 1000449975, 100025, 1000550000, 1, true},
      {"Stage zero", {{"Stage", 0}}, 1, 0, 30, 30, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempSettings settings;
    Write(settings.path(), c.keys);
    {
      BootedGame game(settings.path());
      // Capturing has to begin before Boot, because the line about unreachable progress is logged
      // while loading.
      game.scene.log.StartCapture();
      // This sink drops what it is handed; the count below reads the captured lines instead.
      game.scene.log.SetSink([](auto, auto) {});
      ASSERT_TRUE(game.Boot());
      GameManager* gm = game.handles.gameMaster;
      EXPECT_EQ(game::StageManager::Instance()->stageCount, c.stage);
      EXPECT_EQ(gm->distance(), c.distance);
      EXPECT_EQ(gm->distanceTemp(), c.distanceTemp);
      EXPECT_EQ(gm->stageCheck(), c.stageCheck);
      EXPECT_EQ(gm->alrFirst(), c.alrFirst);
      // Credited coins are the points times this multiplier, so 0 would make a whole run worth
      // nothing.
      EXPECT_GE(gm->StageMultiplier(), 1);
      EXPECT_EQ(Lines(game.scene.log, "cannot be reached"), c.rebuilt ? 1u : 0u);
    }
    // What was rebuilt is saved, so the next launch finds it as it is.
    BootedGame again(settings.path());
    again.scene.log.StartCapture();
    ASSERT_TRUE(again.Boot());
    EXPECT_EQ(again.handles.gameMaster->stageCheck(), c.stageCheck);
    // A complaint here would mean that the first boot repaired the values only in memory and left
    // the file as it was.
    EXPECT_EQ(Lines(again.scene.log, "cannot be reached"), 0u);
  }
}

// The first row lies below both lower limits, the second above both upper ones, and the third is
// in range and must come through unchanged.
TEST(SavedProgress, CoinsAndUpgradeLevelsAreClampedOnLoadAndPricesNeverOverflow) {
  struct Case {
    int64_t coin, level;
    int64_t expectCoin;
    int expectLevel;
  } cases[] = {
      {-5, -2147483648LL, 0, 1},
      {int64_t{1} << 62, 1'000'000'000, GameManager::MAX_COIN, game::UpgradeManager::MAX_LEVEL},
      {1234, 7, 1234, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TempSettings settings;
    Write(settings.path(), {{"coin", c.coin}, {"SCapacityLevel", c.level}, {"SRecoverLevel", c.level}});
    BootedGame game(settings.path());
    ASSERT_TRUE(game.Boot());
    const game::UpgradeManager* up = game.handles.uiMaster->upgradeManager;
    EXPECT_EQ(game.handles.gameMaster->coin(), c.expectCoin);
    EXPECT_EQ(up->sCapacityLevel, c.expectLevel);
    EXPECT_EQ(up->sRecoverLevel, c.expectLevel);
    // The level is widened to 64 bits before it is multiplied, so the expected price cannot wrap
    // at 32 bits. Level 7 costs 49 times the price factor.
    EXPECT_EQ(up->currCostSCapacity, int64_t{c.expectLevel} * c.expectLevel * up->table.shieldCapacity.priceFactor);
    // Capacity follows the clamped level, not the saved one: level 1 gives 14.2 and level 7 gives
    // 1.4 + 14 = 15.4.
    EXPECT_FLOAT_EQ(up->shieldCapacity, c.expectLevel * 0.2f + 14.0f);
  }
}

// A single commit around the keys keeps a process killed halfway from leaving a mixture like the
// ones rebuilt in the first test.
TEST(SavedProgress, AWonStageAndAPurchaseAreEachOneTransactionInPlayOrder) {
  TempSettings settings;
  BootedGame game(settings.path());
  ASSERT_TRUE(game.Boot());
  std::vector<std::string> written;
  int commits = 0;
  // Set after Boot, so writes made while loading are not recorded. Commits are counted and any
  // other point is noted by its key, which keeps the order of the writes.
  game.scene.settings().SetWriteHook([&](engine::SettingsStore::WritePoint point, std::string_view key) {
    if (point == engine::SettingsStore::WritePoint::Committed)
      ++commits;
    else
      written.emplace_back(key);
  });
  GameManager* gm = game.handles.gameMaster;
  // Just past 30, where the first stage ends.
  game::RunPeer::score(*gm) = 31;
  game.WinStage();
  EXPECT_EQ(written, (std::vector<std::string>{"alrFirst", "Distance", "DistanceTemp", "StageCheck", "Score",
                                               "HighScore", "Stage"}));
  EXPECT_EQ(commits, 1);

  written.clear();
  commits = 0;
  // Enough for one upgrade with 10 left over, so the purchase goes through.
  game::RunPeer::coin(*gm) = game.handles.uiMaster->upgradeManager->currCostSCapacity + 10;
  EXPECT_TRUE(game.handles.uiMaster->upgradeManager->SCapacityUpgrade());
  EXPECT_EQ(written, (std::vector<std::string>{"coin", "SCapacityLevel"}));
  EXPECT_EQ(commits, 1);
}

TEST(SavedProgress, CoinsAndPointsStopAtTheMostTheGameCounts) {
  TempSettings settings;
  {
    BootedGame game(settings.path());
    ASSERT_TRUE(game.Boot());
    GameManager* gm = game.handles.gameMaster;
    // Far past 32 bits: a lost game late in a long progression credits this much.
    game::RunPeer::coin(*gm) = 2'100'000'000;
    // 2,100,000,000 + 186,000,000 = 2,286,000,000, which is above the 32-bit limit of
    // 2,147,483,647. The multiplier is 1 on a fresh install.
    game::RunPeer::scorePlayer(*gm) = 186'000'000;
    gm->SetCoin();
    EXPECT_EQ(gm->coin(), 2'286'000'000);
    game::RunPeer::coin(*gm) = GameManager::MAX_COIN - 5;
    // The points are still there after the first credit, so this one would overshoot the cap by
    // far with only 5 coins of room.
    gm->SetCoin();
    EXPECT_EQ(gm->coin(), GameManager::MAX_COIN);
    // One point below the cap, so the two awards together must stop at it instead of passing it.
    game::RunPeer::scorePlayer(*gm) = GameManager::MAX_COIN - 1;
    gm->SetScorePlayerShield();
    gm->SetScorePlayerEnemy();
    EXPECT_EQ(gm->scorePlayer(), GameManager::MAX_COIN);
  }
  engine::Log log;
  // Read by a new store once the game is gone: the capped amount was saved, not just held in
  // memory.
  EXPECT_EQ(engine::SettingsStore(log, settings.path()).GetInt64("coin", 0), GameManager::MAX_COIN);
}

TEST(SavedProgress, TheMainMenuSaysWhyProgressCannotBeSavedAndPlaysTheSavedStage) {
  TempSettings settings;
  const auto stage3 = DistanceModel::ForStage(3);
  Write(settings.path(), {{"Stage", 3},
                          {"alrFirst", 1},
                          {"Distance", stage3.distance},
                          {"DistanceTemp", stage3.distanceTemp},
                          {"StageCheck", stage3.stageCheck}});
  {
    // The counterpart to the read-only boot: with a writable folder the warning line stays
    // switched off. The block closes this game before the folder is locked.
    BootedGame writable(settings.path());
    ASSERT_TRUE(writable.Boot());
    EXPECT_FALSE(writable.handles.uiMaster->mainMenu->Find<game::UIMainMenu>()->saveProblem->object().switchedOn());
  }
  // Declared between the settings and the game, so it is destroyed after the game and before the
  // temporary settings.
  testing_support::ReadOnlyFolder readOnly(std::filesystem::path(settings.path()).parent_path());
  if (!readOnly.ok()) GTEST_SKIP() << "cannot make a folder read-only here";
  BootedGame game(settings.path());
  ASSERT_TRUE(game.Boot());
  const engine::Text* line = game.handles.uiMaster->mainMenu->Find<game::UIMainMenu>()->saveProblem;
  EXPECT_TRUE(line->object().liveInTree());
  EXPECT_EQ(line->text, "Progress cannot be saved: the data folder cannot be written");
  // Saving is impossible but reading is not: the stage comes from the file.
  EXPECT_EQ(game::StageManager::Instance()->stageCount, 3);
  game.handles.uiMaster->isTutorial = true;  // straight into play
  game.handles.uiMaster->mainMenu->Find<game::UIMainMenu>()->StartClick();
  game.Frames(30);
  EXPECT_TRUE(game.handles.gameMaster->isGameStarted());
  // Stage 3 starts at 30 + 35 = 65, so a score above that shows the run both began there and moved
  // on.
  EXPECT_GT(game.handles.gameMaster->score(), 65.0f) << "the run goes on from the start of stage 3";
}

}  // namespace
