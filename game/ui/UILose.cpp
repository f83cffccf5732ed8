#include "game/ui/UILose.h"

#include "engine/ui/Button.h"
#include "game/core/Ads.h"
#include "game/core/DistanceModel.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

void UILose::OnFirstWake() {
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
}

void UILose::Start() {
  if (backToMenu) backToMenu->onClick.AddListener([this] { MainMenuClick(); });
  if (retry) retry->onClick.AddListener([this] { RetryClick(); });
}

void UILose::OnWake() {
  WriteNumber(score, MulCapped(gameMaster->scorePlayer(), gameMaster->StageMultiplier(), GameManager::MAX_COIN),
              "Score : ");
}

void UILose::MainMenuClick() {
  if (uiMaster->mainMenu) uiMaster->mainMenu->SetSwitchedOn(true);
  if (uiMaster->inGame) uiMaster->inGame->SetSwitchedOn(false);
  if (uiMaster->resultScreen) uiMaster->resultScreen->SetSwitchedOn(false);
  gameMaster->EndGame();
  object().SetSwitchedOn(false);
}

// Showing the in-game screen alone would leave a HUD over a game that never starts, so
// the retry goes through the screen manager's fade into a new game.
void UILose::RetryClick() {
  if (!gameMaster->Retry()) return;
  if (uiMaster->inGame) uiMaster->inGame->SetSwitchedOn(true);
  gameMaster->adsManager->ShowBanner();
  uiMaster->ForRetry();
  object().SetSwitchedOn(false);
}

}  // namespace game
