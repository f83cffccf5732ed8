#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
}

namespace game {

class SoundManager;
class UIManager;

// Asks whether to quit the app; opened by the back key on the main menu.
class UILeaveConfirmation : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  UIManager* uiMaster = nullptr;  // taken at the set-up
  engine::Button* no = nullptr;
  engine::Button* yes = nullptr;

  void StartInit();
  void NoButtonClick();
  void YesButtonClick();

private:
  SoundManager* sound_ = nullptr;
};

}  // namespace game
