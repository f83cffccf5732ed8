#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(float realDelta) {
  const float capped = std::clamp(realDelta, 0.0f, kMaximumDeltaTime);
  ++frameCount;
  realDeltaTime = capped;
  if (held) {
    deltaTime = 0;
    return 0;
  }
  unscaledTime += capped;
  deltaTime = capped * std::max(timeScale, 0.0f);
  time += deltaTime;
  fixedAccumulator_ += deltaTime;
  // The small epsilon keeps 0.02 s steps from slipping a frame through float drift.
  int steps = 0;
  while (fixedAccumulator_ + 1e-6 >= kFixedDeltaTime) {
    fixedAccumulator_ -= kFixedDeltaTime;
    ++steps;
  }
  return steps;
}

}  // namespace engine
