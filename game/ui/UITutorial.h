#pragma once
#include "engine/scene/Component.h"

namespace game {

// The one-off tutorial before the first game of a run: it starts the game on the first
// touch or after 3 s.
class UITutorial : public engine::Component {
public:
  static constexpr float TIMEOUT = 3.0f;  // seconds
  void Update() override;

private:
  float timer = 0;
};

}  // namespace game
