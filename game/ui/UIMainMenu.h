#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GameManager;
class SoundManager;
class UIManager;

// The home screen: stage and coins, start, the sound switch, the way to the upgrades.
class UIMainMenu : public engine::Component {
public:
  engine::Button* startButton = nullptr;
  engine::Toggle* sound = nullptr;  // on = sound on
  engine::Text* stageLevel = nullptr;
  engine::Text* highScore = nullptr;  // shows the coins, despite its name
  engine::Button* upgradeButton = nullptr;
  bool isFirst = true;
  UIManager* UIM = nullptr;
  GameManager* GM = nullptr;
  SoundManager* SM = nullptr;

  void StartInit();
  void StartClick();
  void SoundClick(bool act);
  void UpgradeButton();
  void OnEnable() override;
};

}  // namespace game
