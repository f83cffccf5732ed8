#include "game/ui/UIGameplay.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"

namespace game {

void UIGameplay::StartInit() {
  UIM = UIManager::Instance();
  GM = GameManager::Instance();
  if (pauseButton) pauseButton->onClick.AddListener([this] { PauseClick(); });
}

void UIGameplay::PauseClick() {
  if (SoundManager* sound = SoundManager::Instance()) sound->StopGameSound();
  scene().time.timeScale = 0;
  if (UIM && UIM->pauseScreen) UIM->pauseScreen->SetActive(true);
  if (GM) GM->isGamePaused = true;
}

void UIGameplay::HideComboText() {
  if (combo) combo->SetActive(false);
}

void UIGameplay::ComboCalling() {
  if (combo && combo->activeInHierarchy()) ++comboCallCount;
}

void UIGameplay::ResetStageDistanceText() {
  StageManager* stage = StageManager::Instance();
  const int count = stage ? stage->stageCount : 1;
  if (stageNow) stageNow->text = std::to_string(count);
  if (nextStage) nextStage->text = std::to_string(count + 1);
}

}  // namespace game
