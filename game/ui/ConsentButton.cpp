/*
 * Makes a tap on the object's button open the consent panel, looked up at each tap rather than
 * kept.
 */
#include "game/ui/ConsentButton.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/ui/UIConsent.h"

namespace game {

void ConsentButton::Start() {
  auto* button = Find<engine::Button>();
  if (!button) return;
  button->onClick.AddListener([this] {
    if (auto* consent = scene().FindComponent<UIConsent>(true)) consent->Open();
  });
}

}  // namespace game
