#pragma once

namespace game {

// Every key the game keeps in the settings store, in one place. The texts are what saved
// files already hold, so they never change.
struct SettingsKeys {
  static constexpr const char* STAGE = "Stage";                        // integer, default 1
  static constexpr const char* STAGE_CHECK = "StageCheck";             // integer, default 30
  static constexpr const char* DISTANCE_TEMP = "DistanceTemp";         // integer, default 30
  static constexpr const char* DISTANCE = "Distance";                  // integer, default the run's distance
  static constexpr const char* SCORE = "Score";                        // float, default 0
  static constexpr const char* ALR_FIRST = "alrFirst";                 // integer, 1 once a stage is won
  static constexpr const char* COIN = "coin";                          // 64-bit integer, default 0
  static constexpr const char* HIGH_SCORE = "HighScore";               // integer, default 0
  static constexpr const char* MUSIC = "Music";                        // integer, 1 = sound muted
  static constexpr const char* S_CAPACITY_LEVEL = "SCapacityLevel";    // integer, default 1
  static constexpr const char* S_RECOVER_LEVEL = "SRecoverLevel";      // integer, default 1
  static constexpr const char* B_DURATION_LEVEL = "BDurationLevel";    // integer, default 1
  static constexpr const char* CP_VIDEO = "cpvideo";                   // text, the last cross-promotion list
  static constexpr const char* SHOW_HOW_I_WAS_HIT = "ShowHowIWasHit";  // integer, 1 = replay a fatal hit (default)

  static constexpr const char* ALL[] = {
      STAGE, STAGE_CHECK,      DISTANCE_TEMP,   DISTANCE,         SCORE,    ALR_FIRST,         COIN, HIGH_SCORE,
      MUSIC, S_CAPACITY_LEVEL, S_RECOVER_LEVEL, B_DURATION_LEVEL, CP_VIDEO, SHOW_HOW_I_WAS_HIT};
};

}  // namespace game
