#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class SoundManager;
class UIManager;

// The upgrade screen: three upgrades with level, price and a buy button that is
// pressable only while the coins cover the price.
class UIUpgrade : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  engine::Button* homeButton = nullptr;
  engine::Button* shieldCapacity = nullptr;
  engine::Button* shieldRecover = nullptr;
  engine::Button* immuneDuration = nullptr;
  engine::Text* capacityText = nullptr;
  engine::Text* recoverText = nullptr;
  engine::Text* immuneText = nullptr;
  engine::Text* capacityLevelText = nullptr;
  engine::Text* recoverLevelText = nullptr;
  engine::Text* immuneLevelText = nullptr;
  engine::Text* coin = nullptr;

  void OnFirstWake() override;
  void Start() override;
  void OnWake() override { CheckIfUpgradeable(); }
  void CheckIfUpgradeable();
  void HomeButton();
  void ShieldCapacity();
  void ShieldRecoverSpeed();
  void ImmuneDuration();

private:
  // Taken at wake-up: the screen shows the coins from its first activation on.
  UIManager* uiMaster = nullptr;
  GameManager* gameMaster = nullptr;
  SoundManager* SM = nullptr;

  template <class Purchase>
  void Buy(Purchase purchase);
};

}  // namespace game
