#include "game/ui/UIResult.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/core/DistanceModel.h"
#include "game/core/GameManager.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"
#include "game/world/ResourceManager.h"

namespace game {

void UIResult::ListRequiredParts(PartList& parts) {
  parts.Required("backToMenu", backToMenu);
  parts.Required("retry", retry);
  parts.Required("score", score);
}

void UIResult::StartInit() {
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
  sound_ = &Require<SoundManager>();
  world_ = &Require<ResourceManager>();
  backToMenu->onClick.AddListener([this] { MainMenuClick(); });
  retry->onClick.AddListener([this] { Retry(); });
}

int64_t UIResult::FinalScore() const {
  return MulCapped(gameMaster->scorePlayer(), gameMaster->StageMultiplier(), GameManager::MAX_COIN);
}

void UIResult::MainMenuClick() {
  if (!gameMaster->ToMenu()) return;  // the fade is already under way
  sound_->PlayClickSound();
  StartTask(uiMaster->CallFade());
  if (uiMaster->pauseScreen) uiMaster->pauseScreen->SetSwitchedOn(false);
  if (uiMaster->inGame) uiMaster->inGame->SetSwitchedOn(false);
  uiMaster->HideCombotxt();
}

void UIResult::Retry() {
  if (gameMaster->Retry()) uiMaster->ForRetry();
}

// A template stored active comes to life as the boot makes it, before StartInit: until
// then there are no managers to read and nothing to count.
void UIResult::OnWake() {
  if (!gameMaster) return;
  const float final = static_cast<float>(FinalScore());
  uiMaster->HideJoystickIcon();
  sound_->PlayLoseSound();
  scoreTemp = 0;
  score->text = std::string("0");  // a temporary: g++ 12 -O2 warns falsely (-Wrestrict) on = "0"
  // Float division throughout: a final of 0 gives an infinite scoreTest and a step of 0.
  scoreTest = time / final;
  mult1 = scoreTest * 1000;
  totalScoretest = 30 / mult1;
  uiMaster->HideMainmenu();
  StartTask(CallMesh());
}

void UIResult::OnSleep() {
  // Before the set-up (a template stored active, switched off at boot) there is no controller yet.
  if (gameMaster && gameMaster->adsManager) gameMaster->adsManager->HideBanner();
}

void UIResult::Update() {
  if (!gameMaster) return;  // not set up yet
  const int64_t final = FinalScore();
  if (scoreTemp < static_cast<float>(final)) {
    WriteNumber(score, static_cast<int64_t>(scoreTemp));
    scoreTemp += totalScoretest;  // once per frame, not scaled by frame time
  } else {
    WriteNumber(score, final);
  }
}

engine::Task UIResult::CallMesh() {
  co_await engine::RealSeconds(0.25f);
  world_->PlayerCharacter().CallMeshPlayer();
  if (uiMaster->fadeScreen) uiMaster->fadeScreen->SetSwitchedOn(false);
}

}  // namespace game
