#pragma once
#include "engine/sdk/Haptics.h"

namespace platform {

// navigator.vibrate where the browser has it (Android's do; desktop and iOS browsers
// ignore it, which is the same as no motor).
class WebHaptics final : public engine::Haptics {
public:
  void Vibrate(int64_t milliseconds, float strength = 1.0f) override;
};

}  // namespace platform
