#pragma once
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace bench {

// Play at a given stage's spawn table with a runner that cannot fall: a barrier that never
// closes sends every bullet back, so robots, bullets, deflections, kills and effects all
// run frame after frame. Call on a booted scene; play starts at once. The stage is
// `length` units long (3 units a second), so the boss comes after length / 3 - 5 s.
inline void StartBusyStage(const game::GameScene::Handles& h, int stage, int length = 400) {
  game::StageManager::Instance()->stageCount = stage;
  h.gameManager->distanceTemp = length;  // a long stage: no boss within the run
  h.gameManager->stageCheck = length * 10;
  h.uiManager->isTutorial = true;
  h.uiManager->Retry();  // the start button
  h.uiManager->upgradeManager->barrierDuration = 1e9f;
  h.gameManager->comboBarrier = 10;
  game::ResourceManager::Instance()->ply->CallBarrier();
}

}  // namespace bench
