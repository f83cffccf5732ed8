#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class UIManager;

// A plain end-of-game dialog: the game's final score (the points times the stage
// multiplier, as the result screen shows and the coins are counted), back to the menu,
// or straight into a new game. None of the screens carries it by default.
class UILose : public engine::Component {
public:
  UIManager* uiMaster = nullptr;
  GameManager* gameMaster = nullptr;
  engine::Text* score = nullptr;
  engine::Button* backToMenu = nullptr;
  engine::Button* retry = nullptr;
  engine::Text* highScore = nullptr;  // scene content only

  void OnFirstWake() override;
  void Start() override;
  void OnWake() override;
  void MainMenuClick();
  void RetryClick();
};

}  // namespace game
