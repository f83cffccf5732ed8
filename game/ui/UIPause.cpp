#include "game/ui/UIPause.h"

#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UIPause::ListRequiredParts(PartList& parts) {
  parts.Required("resume", resume);
  parts.Required("mainMenu", mainMenu);
}

void UIPause::StartInit() {
  UIM = &Require<UIManager>();
  GM = &Require<GameManager>();
  SM = &Require<SoundManager>();
  resume->onClick.AddListener([this] { ResumeClick(); });
  mainMenu->onClick.AddListener([this] { MainMenuClick(); });
}

void UIPause::ResumeClick() {
  SM->PlayClickSound();
  if (!GM->Resume()) return;
  if (UIM->inGame) UIM->inGame->SetActive(true);
}

void UIPause::MainMenuClick() {
  if (!GM->ToMenu()) return;
  if (UIM->inGame) UIM->inGame->SetActive(false);
  if (UIM->mainMenu) UIM->mainMenu->SetActive(true);
  UIM->KillJoystick();
}

}  // namespace game
