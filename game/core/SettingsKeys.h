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

  // The desktop options screen's, all integers; the window's place in pixels.
  static constexpr const char* MUSIC_VOLUME = "MusicVolume";      // percent, default 100
  static constexpr const char* EFFECTS_VOLUME = "EffectsVolume";  // percent, default 100
  static constexpr const char* FULLSCREEN = "Fullscreen";         // 1 = full screen
  static constexpr const char* VSYNC = "Vsync";                   // 1 = synced (default)
  static constexpr const char* HAPTICS = "Haptics";               // 1 = on (default)
  static constexpr const char* REDUCE_FLASHING = "ReduceFlashing";
  static constexpr const char* WINDOW_X = "WindowX";
  static constexpr const char* WINDOW_Y = "WindowY";
  static constexpr const char* WINDOW_WIDTH = "WindowWidth";
  static constexpr const char* WINDOW_HEIGHT = "WindowHeight";
  // A binding's key is this, the action's name, then "Key" or "Pad".
  static constexpr const char* BINDING_PREFIX = "Bind";

  // The first-launch consent question, integers: 1 = asked, 1 = yes.
  static constexpr const char* CONSENT_ASKED = "ConsentAsked";
  static constexpr const char* CONSENT_ADS = "ConsentPersonalisedAds";
  static constexpr const char* CONSENT_ANALYTICS = "ConsentAnalytics";

  // The run's and the sound's keys (the options and consent keys are listed by their owners).
  static constexpr const char* ALL[] = {
      STAGE, STAGE_CHECK,      DISTANCE_TEMP,   DISTANCE,         SCORE,    ALR_FIRST,         COIN, HIGH_SCORE,
      MUSIC, S_CAPACITY_LEVEL, S_RECOVER_LEVEL, B_DURATION_LEVEL, CP_VIDEO, SHOW_HOW_I_WAS_HIT};
};

}  // namespace game
