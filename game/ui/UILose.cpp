#include "game/ui/UILose.h"

#include "engine/ui/Button.h"
#include "game/core/DistanceModel.h"
#include "game/core/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"

namespace game {

void UILose::Start() {
  UIM = UIManager::Instance();
  if (backToMenu) backToMenu->onClick.AddListener([this] { MainMenuClick(); });
  if (retry) retry->onClick.AddListener([this] { RetryClick(); });
}

void UILose::OnEnable() {
  GameManager* gm = GameManager::Instance();
  WriteNumber(score, gm ? MulCapped(gm->scorePlayer, gm->StageMultiplier(), GameManager::MAX_COIN) : 0, "Score : ");
}

void UILose::MainMenuClick() {
  if (UIM) {
    if (UIM->mainMenu) UIM->mainMenu->SetActive(true);
    if (UIM->inGame) UIM->inGame->SetActive(false);
    if (UIM->resultScreen) UIM->resultScreen->SetActive(false);
  }
  if (GameManager* gm = GameManager::Instance()) gm->EndGame();
  object().SetActive(false);
}

// Showing the in-game screen alone would leave a HUD over a game that never starts, so
// the retry goes through the screen manager's fade into a new game.
void UILose::RetryClick() {
  if (UIM && UIM->inGame) UIM->inGame->SetActive(true);
  GameManager* gm = GameManager::Instance();
  if (gm && gm->adsManager) gm->adsManager->ShowBanner();
  if (UIM) UIM->ForRetry();
  object().SetActive(false);
}

}  // namespace game
