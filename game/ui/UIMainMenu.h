#pragma once
#include <array>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/time/Task.h"
#include "engine/ui/Sprite.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GameManager;
class ResourceManager;
class SoundManager;
class StageManager;
class UIManager;

// The home screen: stage and coins, start, the sound switch, the way to the upgrades.
// While it shows, a cross-promotion video may play over it: `StartInit` points
// `showCPVideo` and `hideCPVideo` at the services controller unless they are set already.
class UIMainMenu : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  static constexpr float CALL_MESH_DELAY = 0.5f;  // real seconds before the fade cover goes

  engine::Button* startButton = nullptr;
  engine::Toggle* sound = nullptr;  // on = sound on
  engine::Image* soundImage = nullptr;
  std::array<engine::Sprite, 2> spriteSound{};  // [0] sound on, [1] sound off
  engine::Text* stageLevel = nullptr;
  engine::Text* highScore = nullptr;  // shows the coins, despite its name
  engine::Button* upgradeButton = nullptr;
  engine::Text* saveProblem = nullptr;  // shown only while progress cannot be saved
  bool isFirst = true;                  // the first showing after the boot plays no video
  UIManager* uiMaster = nullptr;
  GameManager* gameMaster = nullptr;
  SoundManager* SM = nullptr;
  StageManager* stageMaster = nullptr;
  ResourceManager* resourceMaster = nullptr;
  std::function<void()> showCPVideo;
  std::function<void()> hideCPVideo;

  void StartInit();
  void StartClick();
  void SoundClick(bool act);
  void UpgradeButton();
  void OnWake() override;
  void OnSleep() override;
  // The video gives way to a dialog opened over the menu.
  void Update() override;
  // "Progress cannot be saved: <reason>" while the settings store says why, else nothing.
  void ShowSaveProblem();

private:
  engine::Task CallMesh();
  bool covered_ = false;  // a dialog was over the menu at the last update
};

}  // namespace game
