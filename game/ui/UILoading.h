#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

namespace game {

class UIManager;

// The loading screen's bar: follows the screen manager's boot progress, easing towards
// it in real time so that the steps of the boot read as one movement.
class UILoading : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  static constexpr float EASE_RATE = 10.0f;  // per real second: how fast the bar closes the gap

  engine::Slider* bar = nullptr;
  engine::Text* percent = nullptr;

  void OnFirstWake() override;
  void OnWake() override;
  void Update() override;

  float shown() const { return shown_; }

private:
  UIManager* uiMaster = nullptr;
  float shown_ = 0;
};

}  // namespace game
