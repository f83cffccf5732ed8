/*
 * Wires two buttons: one returns to the main menu and hides the dialog, the other quits the app.
 * StartInit must run before either click handler, since both use the sound manager it takes
 * without a null check.
 */
#include "game/ui/UILeaveConfirmation.h"

#include "engine/ui/Button.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UILeaveConfirmation::ListRequiredParts(PartList& parts) {
  parts.Required("no", no);
  parts.Required("yes", yes);
}

void UILeaveConfirmation::StartInit() {
  uiMaster = &Require<UIManager>();
  sound_ = &Require<SoundManager>();
  no->onClick.AddListener([this] { NoButtonClick(); });
  yes->onClick.AddListener([this] { YesButtonClick(); });
}

void UILeaveConfirmation::NoButtonClick() {
  sound_->PlayCancelSound();
  if (uiMaster->mainMenu) uiMaster->mainMenu->SetSwitchedOn(true);
  if (uiMaster->leaveConfirmation) uiMaster->leaveConfirmation->SetSwitchedOn(false);
}

void UILeaveConfirmation::YesButtonClick() {
  sound_->PlayClickSound();
  scene().app.Quit();
}

}  // namespace game
