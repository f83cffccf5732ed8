#pragma once
#include <cstdint>

namespace engine {

// The clocks of one scene. Scaled time drives gameplay and physics; real time keeps
// going while the game is paused with a time scale of 0.
class Time {
public:
  static constexpr float kFixedDeltaTime = 0.02f;       // seconds per physics step
  static constexpr float kMaximumDeltaTime = 1.0f / 3;  // a stalled frame counts at most this

  float deltaTime = 0;      // scaled seconds of this frame
  float realDeltaTime = 0;  // real seconds of this frame, capped
  double time = 0;          // scaled seconds since the scene began
  double unscaledTime = 0;  // real seconds since the scene began
  float timeScale = 1;
  int64_t frameCount = 0;        // frames begun
  int64_t physicsStepCount = 0;  // physics steps run
  int targetFrameRate = -1;      // frames a second the backend paces to; -1: as fast as vsync allows
  // While set, the game stands still whatever the time scale: frames still begin and count,
  // and realDeltaTime still says how long each was (for what plays over the held game),
  // but neither clock moves, no physics step runs and no wait, scaled or real, comes due.
  bool held = false;

  // Starts a frame of the given real length; returns how many physics steps it holds.
  int BeginFrame(float realDelta);

  static Time& Current();

private:
  double fixedAccumulator_ = 0;
};

}  // namespace engine
