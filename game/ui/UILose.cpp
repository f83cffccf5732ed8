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
  UIM = &Require<UIManager>();
  GM = &Require<GameManager>();
}

void UILose::Start() {
  if (backToMenu) backToMenu->onClick.AddListener([this] { MainMenuClick(); });
  if (retry) retry->onClick.AddListener([this] { RetryClick(); });
}

void UILose::OnEnable() {
  WriteNumber(score, MulCapped(GM->scorePlayer(), GM->StageMultiplier(), GameManager::MAX_COIN), "Score : ");
}

void UILose::MainMenuClick() {
  if (UIM->mainMenu) UIM->mainMenu->SetActive(true);
  if (UIM->inGame) UIM->inGame->SetActive(false);
  if (UIM->resultScreen) UIM->resultScreen->SetActive(false);
  GM->EndGame();
  object().SetActive(false);
}

// Showing the in-game screen alone would leave a HUD over a game that never starts, so
// the retry goes through the screen manager's fade into a new game.
void UILose::RetryClick() {
  if (!GM->Retry()) return;
  if (UIM->inGame) UIM->inGame->SetActive(true);
  GM->adsManager->ShowBanner();
  UIM->ForRetry();
  object().SetActive(false);
}

}  // namespace game
