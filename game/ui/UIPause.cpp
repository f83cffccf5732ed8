/*
 * Wires the pause dialog's two buttons to the game manager, which may refuse either request, and
 * switches the HUD, menu and joystick only once it agrees.
 */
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
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
  SM = &Require<SoundManager>();
  resume->onClick.AddListener([this] { ResumeClick(); });
  mainMenu->onClick.AddListener([this] { MainMenuClick(); });
}

void UIPause::ResumeClick() {
  SM->PlayClickSound();
  // The dialog is not hidden here: UIManager::ShowPhase does that when it reads a phase other than
  // Paused.
  if (!gameMaster->Resume()) return;
  if (uiMaster->inGame) uiMaster->inGame->SetSwitchedOn(true);
}

void UIPause::MainMenuClick() {
  // On a refusal nothing is switched.
  if (!gameMaster->ToMenu()) return;
  if (uiMaster->inGame) uiMaster->inGame->SetSwitchedOn(false);
  if (uiMaster->mainMenu) uiMaster->mainMenu->SetSwitchedOn(true);
  uiMaster->KillJoystick();
}

}  // namespace game
