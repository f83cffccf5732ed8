#pragma once
#include <cstdint>
#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

// The run's state: the flags and counters of play, the progression's distances, the
// coins and the shield's charge, and the one place they are loaded from and saved to the
// settings store. Progress is a distance: a stage runs from `distance` to `stageCheck`
// and is `distanceTemp` long. Needs no scene, so it is tested on a bare store.
class Run {
public:
  static constexpr float COMBO_WINDOW = 2;    // seconds a deflection keeps the combo alive
  static constexpr float START_TIMER = 5;     // the combo timer at a start or revive, seconds
  static constexpr float BOSS_DISTANCE = 15;  // the boss comes this far before the stage end
  // The most coins (and points) the game counts: sums stop here instead of wrapping.
  static constexpr int64_t MAX_COIN = 999'999'999'999'999;

  bool isGameStarted = false;
  bool isGameEnded = false;
  bool isGamePaused = false;
  bool bossTime = false;
  int highScore = 0;
  int stageCheck = 0;
  int64_t coin = 0;           // 64-bit and capped at MAX_COIN, so long play never wraps it
  float score = 0;            // distance run in the whole progression, not the points
  int64_t scorePlayer = 0;    // points of the current run, capped at MAX_COIN
  float timer = START_TIMER;  // combo timer, seconds
  int combo = 0;
  int comboBarrier = 0;
  int distance = 0;
  int distanceTemp = 0;
  int alrFirst = 0;
  float chargeShield = 0;  // the battery's charge, in charge units

  // `stageCheck` div `distanceTemp`: scales the points of each hit and the coins.
  int StageMultiplier() const { return distanceTemp > 0 ? stageCheck / distanceTemp : 1; }
  // The distance run goes back to where the current stage starts.
  void ResetToStageStart() { score = static_cast<float>(stageCheck - distanceTemp); }
  // Play runs from a fresh combo: at a start and at a revive.
  void BeginPlay();

  void LoadHighScore(const engine::SettingsStore& store);
  // Reads the saved distances and keeps only what the game can reach; distances that do
  // not fit the saved stage are rebuilt from it and saved. Returns the line that says so,
  // or an empty text when the saved state was sound.
  std::string LoadProgress(engine::SettingsStore& store);
  void LoadCoin(const engine::SettingsStore& store);

  // The next stage's distances, saved in one transaction.
  void AdvanceStage(engine::SettingsStore& store);
  // Keeps `score` as the best when it reaches it.
  void RecordHighScore(engine::SettingsStore& store);
  // A stage won, in one transaction: a crash keeps all of it or none of it. The
  // progression stops counting at its last stage, which is then played again. Returns
  // the stage to play now.
  int WinStage(engine::SettingsStore& store, int stage);
  // The run's points, times the stage multiplier, become coins.
  void CreditCoins(engine::SettingsStore& store);
  // Pays `cost` (covered by the coins) for `level` of the upgrade saved under
  // `levelKey`: the coins and the level in one transaction, the coins first.
  void PayForLevel(engine::SettingsStore& store, int64_t cost, const char* levelKey, int level);
};

}  // namespace game
