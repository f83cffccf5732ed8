/*
 * Doubles per earlier failure, then spreads: with the defaults, a third call at unit 0.5 gives 4
 * seconds.
 */
#include "game/services/RetryBackoff.h"

#include <algorithm>

namespace game {

double RetryBackoff::NextDelay(double unit) {
  double delay = first;
  for (int i = 0; i < failures_ && delay < cap; ++i) delay *= 2;
  ++failures_;
  delay = std::min(delay, cap);
  return std::min(cap, delay * (1.0 + jitter * (2.0 * unit - 1.0)));
}

}  // namespace game
