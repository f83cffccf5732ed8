#pragma once
#include "engine/scene/Component.h"

namespace game {

class GameManager;
class UIManager;

// What the keys and pad buttons do beyond the pointer: the pause command pauses and
// resumes play, and every game starts with the keys' aim straight ahead.
class DesktopControls : public engine::Component {
public:
  void Start() override;
  void Update() override;

private:
  GameManager* gameMaster = nullptr;  // both taken at the start
  UIManager* uiMaster = nullptr;
  bool wasStarted_ = false;
};

}  // namespace game
