#include "app/Thumb.h"

#include <algorithm>
#include <cmath>

#include "app/Attention.h"

namespace {
constexpr float FRAMES_PER_SECOND = 30.0f;
}

void Thumb::Reset() {
  moving_ = false;
  bearing_ = 0;
}

void Thumb::Begin(float target, float framesLeft) {
  const float distance = std::abs(target - bearing_);
  float seconds = profile_.fittsASeconds + profile_.fittsBSecondsPerBit * std::log2(1.0f + distance / TARGET_WIDTH);
  // A bullet about to land hurries the thumb, and a hurried movement lands wider.
  seconds = std::clamp(seconds, 1.0f / FRAMES_PER_SECOND, std::max(framesLeft, 1.0f) / FRAMES_PER_SECOND);
  const float spread = profile_.motorBaseDegrees + profile_.motorSpreadPerSpeed * distance / seconds;
  moving_ = true;
  from_ = bearing_;
  aimedAt_ = target;
  miss_ = attention_.Normal(spread);
  frames_ = seconds * FRAMES_PER_SECOND;
  done_ = 0;
}

float Thumb::Follow(float target, float framesLeft) {
  if (!moving_ || std::abs(target - aimedAt_) > RETARGET) Begin(target, framesLeft);
  done_ = std::min(done_ + 1.0f, frames_);
  // A small drift of the target is followed as it goes, the movement's own miss kept.
  const float end = target + miss_;
  bearing_ = from_ + (end - from_) * (done_ / frames_);
  return bearing_;
}
