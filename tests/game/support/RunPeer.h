#pragma once
#include <cstdint>

#include "game/core/Run.h"
#include "game/core/ShieldBattery.h"

namespace game {

// A run's numbers set up directly, past the controller's intents, for a test (or a
// benchmark) that needs a state play would take minutes to reach.
struct RunPeer {
  static bool& isGameStarted(Run& r) { return r.isGameStarted_; }
  static bool& isGameEnded(Run& r) { return r.isGameEnded_; }
  static bool& isGamePaused(Run& r) { return r.isGamePaused_; }
  static bool& bossTime(Run& r) { return r.bossTime_; }
  static int& highScore(Run& r) { return r.highScore_; }
  static int& stageCheck(Run& r) { return r.stageCheck_; }
  static int64_t& coin(Run& r) { return r.coin_; }
  static float& score(Run& r) { return r.score_; }
  static int64_t& scorePlayer(Run& r) { return r.scorePlayer_; }
  static float& timer(Run& r) { return r.timer_; }
  static int& combo(Run& r) { return r.combo_; }
  static int& comboBarrier(Run& r) { return r.comboBarrier_; }
  static int& distance(Run& r) { return r.distance_; }
  static int& distanceTemp(Run& r) { return r.distanceTemp_; }
  static int& alrFirst(Run& r) { return r.alrFirst_; }
  static bool& reviveLeft(Run& r) { return r.reviveLeft_; }
  static float& charge(ShieldBattery& b) { return b.charge_; }
  static void ResetToStageStart(Run& r) { r.ResetToStageStart(); }
};

}  // namespace game
