#pragma once
#include <array>

#include "engine/scene/Component.h"
#include "engine/time/Task.h"
#include "engine/ui/Color32.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Animator;
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class GameManager;
class ResourceManager;
class SoundManager;
class StageManager;
class UIManager;

// The in-game HUD: score, stage progress, battery with its coloured icon, the combo
// label and the barrier gauge, the pause button and the touch hint. It only reads the
// game controller, apart from pausing the game.
class UIGameplay : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  static constexpr float TOUCH_HINT_DELAY = 2.5f;  // seconds without a touch before the hint shows
  static constexpr float GAUGE_RISE = 2.0f;        // gauge units per second towards the charge
  static constexpr float GAUGE_DRAIN = 7.0f;       // gauge units per second once the charge is 0
  static constexpr int GAUGE_MAX = 10;             // the charge that raises the barrier
  static constexpr float FULL_BATTERY = 22.5f;     // above the slider's range: shows it full
  static constexpr float CALL_MESH_DELAY = 0.45f;  // real seconds
  static constexpr engine::Color32 BATTERY_HIGH{0, 255, 31, 255};
  static constexpr engine::Color32 BATTERY_MID{235, 243, 0, 255};
  static constexpr engine::Color32 BATTERY_LOW{255, 69, 69, 255};

  UIManager* uiMaster = nullptr;
  GameManager* gameMaster = nullptr;
  StageManager* stageMaster = nullptr;
  SoundManager* SM = nullptr;
  ResourceManager* resourceMaster = nullptr;
  engine::Button* pauseButton = nullptr;
  float timerTutorial = 0;                  // seconds since the screen was last touched in play
  engine::Slider* distance = nullptr;       // stage progress, 0 to 1
  engine::Slider* batteryShield = nullptr;  // the shield battery, 0 to 1; the screen manager writes it
  engine::Slider* comboGauge = nullptr;     // the barrier gauge, 0 to 10
  int comboScore = 0;
  int c = 0;                                 // this frame's combo
  int g = 0;                                 // this frame's barrier charge, at most 10
  engine::Image* shieldSprite = nullptr;     // battery icon
  engine::Image* shieldSpriteMid = nullptr;  // its second part, same tint
  engine::Image* gaugeImage = nullptr;       // the gauge's fill, tinted by the combo
  engine::SceneObject* combo = nullptr;      // the combo label group, shown from a combo of 2
  engine::SceneObject* tutorial = nullptr;   // the touch hint
  engine::Animator* comboAnim = nullptr;     // the combo label's pop, flag "IsActive"
  engine::Text* scoreText = nullptr;
  engine::Text* comboText = nullptr;
  engine::Text* stageNow = nullptr;
  engine::Text* nextStage = nullptr;
  std::array<engine::Color32, 4> colorBar{};  // gauge tints, from the scene

  void StartInit();
  void PauseClick();
  void HideComboText();
  void ComboCalling();
  void ResetStageDistanceText();

  void OnWake() override;
  void OnSleep() override;
  void Update() override;
  void OnAppPause(bool paused) override;

  static engine::Color32 BatteryColor(float value);

private:
  engine::Task CallMesh();
  void TouchHint(float dt);
  void Gauge(float dt);
};

}  // namespace game
