#pragma once
#include <cstdint>
#include <string>

namespace engine {
class SettingsStore;
}

namespace game {

// The run's state: the flags and counters of play, the progression's distances and the
// coins, read through the accessors below, and the one place they are loaded from and
// saved to the settings store. Progress is a distance: a stage runs from `distance` to `stageCheck`
// and is `distanceTemp` long. Needs no scene, so it is tested on a bare store.
class Run {
public:
  static constexpr float COMBO_WINDOW = 2;    // seconds a deflection keeps the combo alive
  static constexpr float START_TIMER = 5;     // the combo timer at a start or revive, seconds
  static constexpr float BOSS_DISTANCE = 15;  // the boss comes this far before the stage end
  // The most coins (and points) the game counts: sums stop here instead of wrapping.
  static constexpr int64_t MAX_COIN = 999'999'999'999'999;

  static constexpr float DISTANCE_RATE = 3;  // distance units per second of running
  static constexpr int BARRIER_COMBO = 10;   // deflections in a chain that raise the barrier

  bool isGameStarted() const { return isGameStarted_; }  // play runs
  bool isGameEnded() const { return isGameEnded_; }  // a game has ended (or a revive is offered) and none started since
  bool isGamePaused() const { return isGamePaused_; }
  bool bossTime() const { return bossTime_; }  // the stage's boss has been called
  int highScore() const { return highScore_; }
  int stageCheck() const { return stageCheck_; }  // where the current stage ends
  int64_t coin() const { return coin_; }
  float score() const { return score_; }                // distance run in the whole progression, not the points
  int64_t scorePlayer() const { return scorePlayer_; }  // points of the current run
  float timer() const { return timer_; }                // combo timer, seconds
  int combo() const { return combo_; }
  int comboBarrier() const { return comboBarrier_; }  // deflections counted towards the barrier
  int distance() const { return distance_; }          // where the current stage starts
  int distanceTemp() const { return distanceTemp_; }  // the current stage's length
  int alrFirst() const { return alrFirst_; }          // 1 once the first stage has ever been won
  bool reviveLeft() const { return reviveLeft_; }     // the run's one revive offer is still unused

  // `stageCheck` div `distanceTemp`: scales the points of each hit and the coins.
  int StageMultiplier() const { return distanceTemp_ > 0 ? stageCheck_ / distanceTemp_ : 1; }
  // The character ran for `seconds`: the distance grows by the running rate. Returns it.
  float RunDistance(float seconds) {
    score_ += DISTANCE_RATE * seconds;
    return score_;
  }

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

protected:
  // The distance run goes back to where the current stage starts.
  void ResetToStageStart() { score_ = static_cast<float>(stageCheck_ - distanceTemp_); }
  // Play runs from a fresh combo: at a start and at a revive.
  void BeginPlay();

  // Written by the game controller's intents and the operations above, nowhere else.
  bool isGameStarted_ = false;
  bool isGameEnded_ = false;
  bool isGamePaused_ = false;
  bool bossTime_ = false;
  int highScore_ = 0;
  int stageCheck_ = 0;
  int64_t coin_ = 0;  // 64-bit and capped at MAX_COIN, so long play never wraps it
  float score_ = 0;
  int64_t scorePlayer_ = 0;  // capped at MAX_COIN
  float timer_ = START_TIMER;
  int combo_ = 0;
  int comboBarrier_ = 0;
  int distance_ = 0;
  int distanceTemp_ = 0;
  int alrFirst_ = 0;
  bool reviveLeft_ = true;

private:
  friend struct RunPeer;  // tests set a run's numbers up directly
};

}  // namespace game
