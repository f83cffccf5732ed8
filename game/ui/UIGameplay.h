#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class UIManager;

// The in-game HUD: score, stage progress, battery, combo and the pause button.
class UIGameplay : public engine::Component {
public:
  UIManager* UIM = nullptr;
  GameManager* GM = nullptr;
  engine::Button* pauseButton = nullptr;
  engine::Slider* distance = nullptr;       // stage progress, 0 to 1
  engine::Slider* batteryShield = nullptr;  // the shield battery, 0 to 1
  engine::SceneObject* combo = nullptr;     // the combo label group
  engine::Text* stageNow = nullptr;
  engine::Text* nextStage = nullptr;
  int comboCallCount = 0;                   // pops asked for since start-up

  void StartInit();
  void PauseClick();
  void HideComboText();
  void ComboCalling();
  void ResetStageDistanceText();
};

}  // namespace game
