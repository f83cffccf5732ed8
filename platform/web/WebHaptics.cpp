#include "platform/web/WebHaptics.h"

extern "C" void bulwark_vibrate(double milliseconds);  // web-library.js

namespace platform {

// The browser's motor has no strength: a weak request is a shorter pulse.
void WebHaptics::Vibrate(int64_t milliseconds, float strength) {
  const float share = strength < 0 ? 0 : (strength > 1 ? 1 : strength);
  const double length = static_cast<double>(milliseconds) * (0.5 + 0.5 * share);
  if (length >= 1) bulwark_vibrate(length);
}

}  // namespace platform
