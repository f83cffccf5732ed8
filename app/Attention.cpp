#include "app/Attention.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr float FRAMES_PER_SECOND = 30.0f;
constexpr float TINY = 1e-7f;  // keeps a logarithm's argument off zero: draws include both ends
}  // namespace

void Attention::Tick() {
  if (lapseFrames_ > 0) {
    --lapseFrames_;
    return;
  }
  if (profile_.lapseEverySeconds <= 0) return;
  // A lapse begins at a steady rate, so the time between two is exponential.
  if (random_.value() >= 1.0f / (profile_.lapseEverySeconds * FRAMES_PER_SECOND)) return;
  const float seconds = profile_.lapseSeconds * (0.5f + random_.value());  // half to one and a half times the mean
  lapseFrames_ = std::max(1, static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND)));
}

float Attention::Normal(float deviation) {
  if (deviation == 0) return 0;
  const float u = std::max(random_.value(), TINY), v = random_.value();
  return deviation * std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * std::numbers::pi_v<float> * v);
}

float Attention::Exponential(float mean) {
  if (mean == 0) return 0;
  return -mean * std::log(std::max(1.0f - random_.value(), TINY));
}

int Attention::NoticeFrames(int onScreen) {
  if (profile_.missChance > 0 && random_.value() < profile_.missChance) return NEVER;
  const float mu = profile_.MeanReactionSeconds(onScreen) - profile_.reactionTauSeconds;
  const float seconds = mu + Normal(profile_.reactionSigmaSeconds) + Exponential(profile_.reactionTauSeconds);
  return std::max(0, static_cast<int>(std::lround(seconds * FRAMES_PER_SECOND)));
}
