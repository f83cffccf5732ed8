#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
}

namespace game {

class GameManager;
class SoundManager;
class UIManager;

// The pause dialog: resume, or leave the game for the main menu.
class UIPause : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  UIManager* uiMaster = nullptr;
  GameManager* gameMaster = nullptr;
  SoundManager* SM = nullptr;
  engine::Button* resume = nullptr;
  engine::Button* mainMenu = nullptr;

  void StartInit();
  void ResumeClick();
  void MainMenuClick();
};

}  // namespace game
