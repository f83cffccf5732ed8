#pragma once
#include "engine/scene/Component.h"

namespace game {

// Hides its object `delay` seconds (game time) after each activation: spent effects go
// back to their pools this way.
class Vanish : public engine::Component {
public:
  static constexpr float DELAY = 3.0f;  // seconds
  explicit Vanish(float seconds = DELAY) : delay(seconds) {}

  float delay;  // seconds; read at each activation

  void OnWake() override { StartTask(VanishItem(delay)); }
  engine::Task VanishItem(float time);
};

}  // namespace game
