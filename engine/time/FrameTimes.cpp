#include "engine/time/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimes::Add(double milliseconds) {
  if (!(milliseconds >= 0)) milliseconds = 0;  // a clock that stepped back, or NaN
  const double step = std::floor(milliseconds / kStepMs);
  const int index = step >= kSteps - 1 ? kSteps - 1 : static_cast<int>(step);
  ++steps_[static_cast<size_t>(index)];
  ++count_;
  if (milliseconds > kSlowMs) ++slow_;
  worst_ = std::max(worst_, milliseconds);
}

double FrameTimes::Percentile(double share) const {
  if (count_ == 0) return 0;
  // The rank-th frame in order, counted from 1 (nearest rank).
  const auto rank = static_cast<int64_t>(std::ceil(std::clamp(share, 0.0, 1.0) * static_cast<double>(count_)));
  int64_t seen = 0;
  for (int i = 0; i < kSteps; ++i) {
    seen += steps_[static_cast<size_t>(i)];
    if (seen < std::max<int64_t>(rank, 1)) continue;
    return seen == count_ ? worst_ : std::min((i + 1) * kStepMs, worst_);  // the slowest step holds the worst
  }
  return worst_;
}

}  // namespace engine
