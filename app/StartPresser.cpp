/*
 * Plays a short script of taps, at most one pointer event per Poll after the real input has had
 * its turn. An open consent dialog comes before the start button, and the target is looked up
 * afresh on each call. While the target is absent, Poll returns without advancing, so the script
 * waits for the UI.
 */
#include "app/StartPresser.h"

#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "game/core/Boot.h"
#include "game/services/Consent.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"

void StartPresser::Poll(engine::Input& input) {
  if (passThrough) passThrough->Poll(input);
  if (!uiMaster.boot->finished() || step_ >= 4) return;
  auto* consent = uiMaster.scene().FindComponent<game::UIConsent>(true);
  if (consent && consent->isOpen() && consent->confirm) {
    const auto* button = consent->confirm->Find<engine::UiRect>();
    const glm::vec2 at = button->screenRect().center();
    if (consentPressed_)
      input.ReleasePointer(at);
    else
      input.PressPointer(at);
    consentPressed_ = !consentPressed_;
    return;
  }
  if (!game::Consent::Asked(uiMaster.scene().settings())) return;  // the question comes up first
  auto* menu = uiMaster.mainMenu ? uiMaster.mainMenu->Find<game::UIMainMenu>() : nullptr;
  auto* rect = menu && menu->startButton ? menu->startButton->Find<engine::UiRect>() : nullptr;
  if (!rect) return;
  const glm::vec2 at = rect->screenRect().center();
  // Steps 0 to 3 send press, release, press, release; at 4 the check above ends the script.
  switch (step_++) {
    case 0:
      input.PressPointer(at);
      break;
    case 1:
      input.ReleasePointer(at);
      break;
    case 2:
      input.PressPointer(at);
      break;  // past the tutorial card
    case 3:
      input.ReleasePointer(at);
      break;
  }
}
