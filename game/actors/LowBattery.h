#pragma once
#include "engine/scene/Component.h"

namespace game {

// On the low-battery warning: its animation plays the beep and the warning through these.
class LowBattery : public engine::Component {
public:
  void PlaySoundBip();
  void PlayWarning();
};

}  // namespace game
