/*
 * Checks the numbers behind a run: stage distances, coins, combos, high scores, upgrade prices and
 * the text of score fields. Most tests build a small scene with a wired GameManager, set its
 * counters through RunPeer, call one rule and read the result from the manager or the settings.
 * Two tests use a database file instead: they leave a block to close the first store, then open
 * the file again to see what was really saved.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/io/SettingsStore.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/Progression.h"
#include "game/core/UpgradeManager.h"
#include "tests/game/support/QuietManagers.h"
#include "tests/game/support/RunPeer.h"

using game::GameManager;

namespace {

// The controller alone, with the saved defaults a fresh install reads.
struct Controller {
  // The store must be set before the counters are read, or they would come from the scene's own
  // settings; a null store keeps those. With nothing saved, 30, 30 and 0 describe a first stage
  // running from 0 to 30.
  explicit Controller(std::unique_ptr<engine::SettingsStore> store = nullptr) {
    if (store) scene.SetSettings(std::move(store));
    gm = &quiet.Wire(*scene.CreateObject("Managers"));
    game::RunPeer::stageCheck(*gm) = scene.settings().GetInt("StageCheck", 30);
    game::RunPeer::distanceTemp(*gm) = scene.settings().GetInt("DistanceTemp", 30);
    game::RunPeer::distance(*gm) = scene.settings().GetInt("Distance", 0);
    game::RunPeer::alrFirst(*gm) = scene.settings().GetInt("alrFirst", 0);
  }
  // Declared before the scene so that it is destroyed after it, and outlives the objects wired to
  // it.
  testing_support::QuietManagers quiet;
  engine::Scene scene;
  // Not owned here: it points into an object the scene created and is valid only as long as the
  // scene.
  GameManager* gm = nullptr;
};

// Each stage is 5 longer than the one before and starts where that one ended. The multipliers fit
// end div length: 255 div 55 gives 4, 315 div 60 gives 5.
TEST(GameController, StageDistancesAndMultipliersForTheFirstSevenStages) {
  Controller c;
  struct Stage {
    int start, end, length, multiplier;
  } stages[] = {{0, 30, 30, 1},    {30, 65, 35, 1},   {65, 105, 40, 2}, {105, 150, 45, 3},
                {150, 200, 50, 4}, {200, 255, 55, 4}, {255, 315, 60, 5}};
  int stage = 1;
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.start);
    EXPECT_EQ(c.gm->stageCheck() - c.gm->distanceTemp(), s.start);
    EXPECT_EQ(c.gm->stageCheck(), s.end);
    EXPECT_EQ(c.gm->distanceTemp(), s.length);
    EXPECT_EQ(c.gm->StageMultiplier(), s.multiplier);
    // Moves the distances on for the next row and returns the next stage number, so a row is
    // checked before its own stage is won.
    stage = c.gm->WinStage(c.scene.settings(), stage);
  }
}

TEST(GameController, AWonStageIsSavedAndReadBackByANewScene) {
  // The process id keeps test runs going on at the same time apart; the removal below clears a
  // leftover file whose saved values would replace the defaults.
  const auto path = std::filesystem::temp_directory_path() / ("bulwark-gm-" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(path);
  {
    // Declared before the controller, whose scene owns the store, so the log is destroyed last.
    engine::Log log;
    Controller c(std::make_unique<engine::SettingsStore>(log, path.string()));
    game::RunPeer::score(*c.gm) = 33.5f;
    EXPECT_EQ(c.gm->WinStage(c.scene.settings(), 1), 2);
    EXPECT_EQ(c.gm->distance(), 30);
    EXPECT_EQ(c.gm->distanceTemp(), 35);
    EXPECT_EQ(c.gm->stageCheck(), 65);
  }
  engine::Log log;
  engine::SettingsStore store(log, path.string());
  EXPECT_EQ(store.GetInt("alrFirst", 0), 1);
  // The default of -1 is a value the game would not have saved here, so a missing key cannot pass
  // for a stored one.
  EXPECT_EQ(store.GetInt("Distance", -1), 30);
  EXPECT_EQ(store.GetInt("DistanceTemp", -1), 35);
  EXPECT_EQ(store.GetInt("StageCheck", -1), 65);
  EXPECT_FLOAT_EQ(store.GetFloat("Score", 0), 33.5f);
  // The high score is kept as a whole number, so 33.5 is saved as 33, while Score above keeps its
  // fraction.
  EXPECT_EQ(store.GetInt("HighScore", 0), 33);
  EXPECT_EQ(store.GetInt("Stage", 0), 2);
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

TEST(GameController, CoinsForFortyPointsInStageThree) {
  Controller c;
  c.gm->WinStage(c.scene.settings(),
                 c.gm->WinStage(c.scene.settings(), 1));  // stage 3: 65..105, multiplier 105 div 40 = 2
  // Stage 3 pays twice the points: 40 x 2 = 80 coins, on top of none.
  game::RunPeer::scorePlayer(*c.gm) = 40;
  c.gm->SetCoin();
  EXPECT_EQ(c.gm->coin(), 80);
  EXPECT_EQ(c.scene.settings().GetInt("coin", 0), 80);
  EXPECT_EQ(c.gm->scorePlayer(), 40) << "SetCoin leaves the points to its callers";
}

TEST(GameController, ComboLapsesTwoSecondsAfterTheLastDeflection) {
  struct Case {
    float gap;
    int comboAfterNext;
  } cases[] = {{1.875f, 2}, {2.0f, 1}, {2.5f, 1}};  // frames of 1/16 s add up exactly
  // A new controller per case starts the combo from nothing. The second deflection then gives 2 if
  // the first still counts and 1 if it lapsed; 2.0 s is 32 frames and already lapses.
  for (const Case& k : cases) {
    Controller c;
    engine::FrameLoop loop(c.scene);
    c.gm->StartGame();
    c.gm->AddCombo();
    // Advance `gap` seconds in small frames, then deflect again.
    const int frames = static_cast<int>(k.gap * 16);
    for (int i = 0; i < frames; ++i) loop.Frame(1.0f / 16);
    c.gm->AddCombo();
    EXPECT_EQ(c.gm->combo(), k.comboAfterNext) << "gap " << k.gap;
    EXPECT_EQ(c.gm->comboBarrier(), k.comboAfterNext) << "gap " << k.gap;
  }
}

TEST(GameController, PointsScaleWithTheStageAndHighScoreIsRewrittenWhenEqual) {
  Controller c;
  EXPECT_EQ(c.gm->SetScorePlayerShield(), 5);
  EXPECT_EQ(c.gm->SetScorePlayerEnemy(), 7);
  game::RunPeer::highScore(*c.gm) = 30;
  game::RunPeer::score(*c.gm) = 30.0f;
  c.scene.settings().SetInt("HighScore", -1);  // proves the rewrite
  c.gm->CheckHighScore();
  EXPECT_EQ(c.scene.settings().GetInt("HighScore", 0), 30);
  // Just below the record: the high score must stay 30.
  game::RunPeer::score(*c.gm) = 29.9f;
  c.gm->CheckHighScore();
  EXPECT_EQ(c.gm->highScore(), 30);
}

TEST(Upgrades, PricesValuesAndPurchases) {
  const auto path = std::filesystem::temp_directory_path() / ("bulwark-up-" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(path);
  {
    engine::Log log;
    Controller c(std::make_unique<engine::SettingsStore>(log, path.string()));
    auto* up = c.scene.CreateObject("ui")->Add<game::UpgradeManager>();
    // Round prices show the rule: level^2 x factor.
    for (game::UpgradeTrack* t : {&up->table.shieldCapacity, &up->table.shieldRecover, &up->table.barrierDuration})
      t->priceFactor = 50;
    // Init works out the first prices, so the factors have to be set before it: level 1 costs 1 x
    // 1 x 50 = 50.
    up->Init();
    EXPECT_FLOAT_EQ(up->shieldCapacity, 14.2f);
    EXPECT_FLOAT_EQ(up->shieldRecover, 0.55f);
    EXPECT_FLOAT_EQ(up->barrierDuration, 1.1f);
    EXPECT_EQ(up->currCostSCapacity, 50);
    // One coin short of the price; the purchase below with exactly 50 succeeds and leaves 0.
    game::RunPeer::coin(*c.gm) = 49;
    EXPECT_FALSE(up->SCapacityUpgrade()) << "coins that fall short change nothing";
    EXPECT_EQ(c.gm->coin(), 49);
    EXPECT_EQ(up->sCapacityLevel, 1);
    game::RunPeer::coin(*c.gm) = 50;
    EXPECT_TRUE(up->SCapacityUpgrade());
    EXPECT_EQ(c.gm->coin(), 0);
    EXPECT_EQ(up->sCapacityLevel, 2);
    // The price now shown is for the next step, from level 2: 2 x 2 x 50 = 200.
    EXPECT_EQ(up->currCostSCapacity, 200);
    EXPECT_FLOAT_EQ(up->shieldCapacity, 14.4f) << "the same formula as at start-up";
    const int prices[] = {50, 200, 450, 800, 1250};
    for (int level = 1; level <= 5; ++level) {
      // Sets the level directly, without buying, to read the price at each: level 5 gives 25 x 50
      // = 1250.
      up->bDurationLevel = level;
      up->CostBDuration();
      EXPECT_EQ(up->currCostBDuration, prices[level - 1]);
    }
  }
  engine::Log log;
  // No controller this time: the value must come from the saved level alone. The price factors are
  // not replaced here, so no price is checked.
  engine::Scene scene;
  scene.SetSettings(std::make_unique<engine::SettingsStore>(log, path.string()));
  auto* up = scene.CreateObject("ui")->Add<game::UpgradeManager>();
  up->Init();
  EXPECT_FLOAT_EQ(up->shieldCapacity, 14.4f) << "a bought level reads the same after a restart";
  EXPECT_EQ(scene.settings().GetInt("coin", -1), 0);
  std::filesystem::remove(path);
  std::filesystem::remove(path.string() + "-wal");
  std::filesystem::remove(path.string() + "-shm");
}

}  // namespace

namespace {

// Stages are padded with zeros to five digits. Scores use the fewest digits that still name the
// float, so 0.1f gives 0.1 and not the longer decimal it really holds.
TEST(Progression, FieldsAreFiveDigitStagesAndShortestScores) {
  struct Case {
    float score;
    const char* text;
  } cases[] = {{30.0f, "30"}, {33.5f, "33.5"}, {0.0f, "0"}, {105.25f, "105.25"}, {0.1f, "0.1"}};
  for (const Case& c : cases) EXPECT_EQ(game::ScoreField(c.score), c.text);
  EXPECT_EQ(game::StageField(7), "00007");
  EXPECT_EQ(game::StageField(12), "00012");
}

}  // namespace
