#pragma once
#include <cstdint>

#include "engine/scene/Component.h"

namespace game {

// Asks the device to vibrate. The game controller holds the one instance and actors reach
// it through that; a device without a motor simply stays still.
class VibrateController : public engine::Component {
public:
  // Bound to animation events and buttons, which pass a 32-bit count.
  void Vib(int ms) { DoVibrate(static_cast<int64_t>(ms)); }
  void DoVibrate(int64_t ms);
};

}  // namespace game
