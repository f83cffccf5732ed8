#pragma once
#include "engine/scene/Component.h"

namespace game {

// Removes its object for good 1 s (game time) after each activation: effect copies that
// are made per event clear themselves away this way.
class AutoDestroy : public engine::Component {
public:
  static constexpr float DELAY = 1.0f;  // seconds
  void OnWake() override { StartTask(Destroy()); }
  engine::Task Destroy();
};

}  // namespace game
