#pragma once
#include "engine/scene/Component.h"

namespace game {

// Hides its object 3 s (game time) after each activation: spent effects go back to
// their pools this way.
class Vanish : public engine::Component {
public:
  static constexpr float DELAY = 3.0f;  // seconds
  void OnEnable() override { StartTask(VanishItem(DELAY)); }
  engine::Task VanishItem(float time);
};

}  // namespace game
