#pragma once
#include "engine/input/Input.h"

namespace game {
class UIManager;
}

// Presses the main menu's start button once the boot has ended, through the pointer,
// as a person would; then taps once more to get past the tutorial. At a first launch it
// first keeps the consent dialog's answers as they stand. For `--start`.
class StartPresser : public engine::InputSource {
public:
  explicit StartPresser(game::UIManager& uiMaster) : uiMaster(uiMaster) {}
  void Poll(engine::Input& input) override;

  // Polled first each frame, so that the window's own events still arrive.
  engine::InputSource* passThrough = nullptr;

private:
  game::UIManager& uiMaster;
  int step_ = 0;
  bool consentPressed_ = false;
};
