#pragma once
#include "engine/scene/Component.h"

namespace game {

// What the keys and pad buttons do beyond the pointer: the pause command pauses and
// resumes play, and every game starts with the keys' aim straight ahead.
class DesktopControls : public engine::Component {
public:
  void Update() override;

private:
  bool wasStarted_ = false;
};

}  // namespace game
