#include "game/ui/UILose.h"

#include "engine/ui/Button.h"
#include "game/core/Ads.h"
#include "game/core/DistanceModel.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

void UILose::Awake() {
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
}

void UILose::Start() {
  if (backToMenu) backToMenu->onClick.AddListener([this] { MainMenuClick(); });
  if (retry) retry->onClick.AddListener([this] { RetryClick(); });
}

void UILose::OnEnable() {
  WriteNumber(score, MulCapped(gameMaster->scorePlayer(), gameMaster->StageMultiplier(), GameManager::MAX_COIN),
              "Score : ");
}

void UILose::MainMenuClick() {
  if (uiMaster->mainMenu) uiMaster->mainMenu->SetActive(true);
  if (uiMaster->inGame) uiMaster->inGame->SetActive(false);
  if (uiMaster->resultScreen) uiMaster->resultScreen->SetActive(false);
  gameMaster->EndGame();
  object().SetActive(false);
}

// Showing the in-game screen alone would leave a HUD over a game that never starts, so
// the retry goes through the screen manager's fade into a new game.
void UILose::RetryClick() {
  if (!gameMaster->Retry()) return;
  if (uiMaster->inGame) uiMaster->inGame->SetActive(true);
  gameMaster->adsManager->ShowBanner();
  uiMaster->ForRetry();
  object().SetActive(false);
}

}  // namespace game
