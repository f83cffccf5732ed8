#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

// Asks the device to vibrate. The game controller holds the one instance and actors reach
// it through that; a device without a motor simply stays still.
class VibrateController : public engine::Component {
public:
  // Callers count in 32 bits; the device takes 64.
  void Vib(int ms) { DoVibrate(static_cast<int64_t>(ms)); }
  void DoVibrate(int64_t ms);
};

}  // namespace game
