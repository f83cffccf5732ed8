#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class Button;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

namespace game {

// The consent question: asked over the main menu at the first launch, before any ad
// is requested, and again whenever the player opens it from the menu. Two switches,
// personalised ads and sending play statistics, both off until turned on; one button
// keeps the answers.
class UIConsent : public engine::Component, public TemplateParts {
public:
  void ListRequiredParts(PartList& parts) override;
  engine::SceneObject* dialog = nullptr;
  engine::Toggle* personalisedAds = nullptr;
  engine::Toggle* shareAnalytics = nullptr;
  engine::Text* adsState = nullptr;  // "ON" or "OFF" beside each switch
  engine::Text* analyticsState = nullptr;
  engine::Button* confirm = nullptr;

  void Start() override;
  void Update() override;
  // Shows the dialog with the answers kept so far.
  void Open();
  // Keeps the answers, applies them at once and closes the dialog.
  void Confirm();
  bool isOpen() const;

private:
  void ShowStates();
  bool checkedFirstLaunch_ = false;
  engine::Ref<engine::Component> uiMasterRef_;  // the UI manager, whose boot the first question waits for
};

}  // namespace game
