#include "game/ui/UILeaveConfirmation.h"

#include "engine/ui/Button.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UILeaveConfirmation::StartInit() {
  UIM = UIManager::Instance();
  if (no) no->onClick.AddListener([this] { NoButtonClick(); });
  if (yes) yes->onClick.AddListener([this] { YesButtonClick(); });
}

void UILeaveConfirmation::NoButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayCancelSound();
  if (UIM && UIM->mainMenu) UIM->mainMenu->SetActive(true);
  if (UIM && UIM->leaveConfirmation) UIM->leaveConfirmation->SetActive(false);
}

void UILeaveConfirmation::YesButtonClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayClickSound();
  scene().app.Quit();
}

}  // namespace game
