// The lab's soft-lock watch: a game that can no longer get anywhere is reported, through
// the real scene, and a kept recording of the revive-during-boss fault plays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "game/actors/Enemy.h"
#include "game/core/GameManager.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"
#include "tests/game/support/BootedGame.h"
#include "tools/balance/BalanceRun.h"
#include "tools/balance/GameTally.h"

namespace {

// A booted game under way, with the lab watching every frame.
struct WatchedGame {
  WatchedGame() : game(settings.path()), tally(game.scene) {
    EXPECT_TRUE(game.Boot());
    game::UIManager& ui = *game.handles.uiMaster;
    ui.isTutorial = true;
    ui.mainMenu->Find<game::UIMainMenu>()->StartClick();
    Frame();
  }
  static game::ResourceManager* rm() { return game::ResourceManager::Instance(); }
  // No robots, no bullets, and no boss unless `keepBoss`. A shot fired in a frame is gone
  // before the next, so nothing here can end the game.
  void Clear(bool keepBoss) {
    rm()->DeactivateSpawner();
    rm()->DespawnEnemy();
    rm()->DespawnShots();
    if (!keepBoss) rm()->DespawnBoss();
  }
  void Frame() {
    game.Frame();
    tally.AfterFrame();
    ++frames;
  }

  testing_support::TempSettings settings;
  testing_support::BootedGame game;
  GameTally tally;
  int64_t frames = 0;  // watched
};

TEST(SoftLocks, TwoMinutesOfPlayWithNoStageOrScoreChangeAreReported) {
  WatchedGame w;
  for (int64_t i = 0; i < GameTally::kFrozenFrames - 60; ++i) {
    w.Clear(false);
    w.Frame();
  }
  EXPECT_TRUE(w.tally.softLocks().empty()) << "under two minutes of play is not yet stuck";
  for (int i = 0; i < 120; ++i) {
    w.Clear(false);
    w.Frame();
  }
  ASSERT_EQ(w.tally.softLocks().size(), 1u);
  EXPECT_EQ(w.tally.softLocks()[0].kind, "frozen");
  EXPECT_EQ(w.tally.softLocks()[0].stage, 1);
}

// A boss that keeps firing is an ordinary fight however long it lasts; one kept from
// firing, as the fault left it, is reported once three of its intervals have passed.
TEST(SoftLocks, ABossAliveWithNoShotForThreeIntervalsIsReported) {
  for (const bool silenced : {false, true}) {
    SCOPED_TRACE(silenced ? "silenced" : "firing");
    WatchedGame w;
    // Run to the boss, as the stage calls it in near its end.
    for (int i = 0; i < 900 && !w.game.handles.gameMaster->bossTime(); ++i) {
      w.Clear(true);
      w.Frame();
    }
    const auto alive = std::find_if(w.rm()->boss.begin(), w.rm()->boss.end(),
                                    [](const engine::SceneObject* b) { return b->liveInTree(); });
    ASSERT_NE(alive, w.rm()->boss.end());
    game::Enemy* boss = (*alive)->Find<game::Enemy>();
    const int64_t from = w.frames;
    for (int64_t i = 0; i < 2 * GameTally::kBossQuietFrames; ++i) {
      w.Clear(true);
      if (silenced) boss->canShoot = false;
      w.Frame();
      ASSERT_TRUE(boss->object().liveInTree());
    }
    if (!silenced) {
      EXPECT_TRUE(w.tally.softLocks().empty());
      continue;
    }
    ASSERT_EQ(w.tally.softLocks().size(), 1u);
    EXPECT_EQ(w.tally.softLocks()[0].kind, "silent boss");
    // Silent since its last shot before the test took its shots away: within an interval.
    EXPECT_LE(w.tally.softLocks()[0].frame - from, GameTally::kBossQuietFrames);
    EXPECT_GE(w.tally.softLocks()[0].frame - from, GameTally::kBossQuietFrames - GameTally::kBossIntervalSeconds * 30);
  }
}

// The perfect bot on seed 24 with the tuned content, recorded on the build before the
// fault was mended: revived after a bomb in the boss fight of stage 1, it met a boss that
// never fired again, which the lab reported as a silent boss (`bulwark-balance --replay`
// on that build exits 3). A replay is exact only on the build that made it, and play has
// changed since, so this build's replay soon goes its own way; whatever it meets, nothing
// may be stuck. The lab's sessions, which play the bot itself, are what keep the fault out.
TEST(SoftLocks, TheRecordedReviveDuringTheBossIsNoLongerStuck) {
  std::string json, error;
  ASSERT_TRUE(BalanceRun::Replay(std::string(BULWARK_SOURCE_DIR) + "/tests/tools/recordings/revive-during-boss.txt",
                                 std::string(BULWARK_SOURCE_DIR) + "/content/tuned", json, error))
      << error;
  const nlohmann::json run = nlohmann::json::parse(json);
  EXPECT_TRUE(run["sameContent"].get<bool>());
  ASSERT_FALSE(run["games"].empty());
  const nlohmann::json& first = run["games"][0];
  ASSERT_FALSE(first["hits"].empty());
  EXPECT_EQ(first["hits"][0]["stage"], 1) << "hit in the first boss fight";
  EXPECT_EQ(run["softLocks"], nlohmann::json::array()) << run["softLocks"].dump();
}

}  // namespace
