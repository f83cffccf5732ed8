#pragma once
#include "game/GameScene.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"
#include "tests/game/support/RunPeer.h"

namespace bench {

// Play at a given stage's spawn table with a runner that cannot fall: a barrier that never
// closes sends every bullet back, so robots, bullets, deflections, kills and effects all
// run frame after frame. Call on a booted scene; play starts at once. The stage is
// `length` units long (3 units a second), so the boss comes after length / 3 - 5 s.
inline void StartBusyStage(const game::GameScene::Handles& h, int stage, int length = 400) {
  game::StageManager::Instance()->stageCount = stage;
  game::RunPeer::distanceTemp(*h.gameMaster) = length;  // a long stage: no boss within the run
  game::RunPeer::stageCheck(*h.gameMaster) = length * 10;
  h.uiMaster->isTutorial = true;
  h.uiMaster->Retry();  // the start button
  h.uiMaster->upgradeManager->barrierDuration = 1e9f;
  game::RunPeer::comboBarrier(*h.gameMaster) = 10;
  game::ResourceManager::Instance()->ply->CallBarrier();
}

}  // namespace bench
