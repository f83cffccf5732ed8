#include "game/core/GameManager.h"

#include <algorithm>
#include <string>

#include "engine/app/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/actors/Player.h"
#include "game/core/DistanceModel.h"
#include "game/core/Progression.h"
#include "game/core/StageManager.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {
constexpr int TARGET_FRAME_RATE = 30;

// A distance as a whole number of units; beyond 32 bits (never reached) it stops at the top.
int Truncate(float value) {
  if (!(value >= 0)) return 0;
  return value >= 2147483520.0f ? 2147483520 : static_cast<int>(value);
}
}  // namespace

void GameManager::Start() {
  highScore = std::max(0, scene().settings().GetInt("HighScore", 0));
  scene().time.targetFrameRate = TARGET_FRAME_RATE;
  scene().System<engine::Input>().multiTouchEnabled = false;
  scene().System<engine::AnalyticsService>().sink().Initialize();
}

void GameManager::Update() {
  if (!isGameStarted) return;
  timer -= scene().time.deltaTime;
  if (timer <= 0) {
    combo = 0;
    comboBarrier = 0;
  }
}

void GameManager::StartGame() {
  if (uiMaster && uiMaster->UIG) uiMaster->UIG->ResetStageDistanceText();
  bossTime = false;
  isGameStarted = true;
  isGameEnded = false;
  timer = START_TIMER;
  combo = 0;
  comboBarrier = 0;
  if (uiMaster) uiMaster->PauseCall();
  if (stageMaster) stageMaster->ResetStage();
  if (resourceMaster && resourceMaster->ply) resourceMaster->ply->CallMeshPlayer();
}

void GameManager::FinishSequence(float wait, bool win) {
  if (uiMaster) {
    uiMaster->isCharge = true;
    if (uiMaster->iconJoystick) uiMaster->iconJoystick->object().SetActive(false);
    uiMaster->KillJoystick();
  }
  bossTime = false;
  isGameStarted = false;
  // The boss's shots too: a fallen boss's shots would otherwise carry into the next stage.
  if (resourceMaster) resourceMaster->DespawnShots();
  if (uiMaster) uiMaster->ResetSlider();
  StartTask(Wait(wait, win));
  isGameEnded = true;
  if (uiMaster) uiMaster->CallVirtualJoystick();
}

void GameManager::FinishGame(bool win) { FinishSequence(1.2f, win); }
void GameManager::FinishGameNew(bool win) { FinishSequence(0.1f, win); }

engine::Task GameManager::Wait(float s, bool win) {
  if (uiMaster) {
    uiMaster->PauseHide();
    uiMaster->BugPause();
  }
  co_await engine::RealSeconds(s);
  if (resourceMaster) resourceMaster->DeactivateSpawner();
  if (win)
    Win();
  else
    Lose();
}

void GameManager::Win() {
  {
    // A won stage is one transaction: a crash keeps all of it or none of it.
    engine::SettingsStore::Batch save(scene().settings());
    // The progression stops counting at its last stage, which is then played again.
    if (!stageMaster || stageMaster->stageCount < DistanceModel::MAX_STAGE) {
      DistanceIncrement();
      CheckHighScore();
      if (stageMaster) {
        ++stageMaster->stageCount;
        scene().settings().SetInt("Stage", stageMaster->stageCount);
      }
    } else {
      CheckHighScore();
    }
  }
  DespawnAll();
  StartGame();
  SendProgression(engine::ProgressionStatus::Complete);
}

void GameManager::Lose() {
  CheckHighScore();
  if (uiMaster) {
    uiMaster->EndGameScreen();
    uiMaster->ResetSlider();
  }
  SendProgression(engine::ProgressionStatus::Fail);
}

void GameManager::DistanceIncrement() {
  auto& settings = scene().settings();
  engine::SettingsStore::Batch save(settings);
  distance = stageCheck;
  if (alrFirst == 0) {
    alrFirst = 1;
    settings.SetInt("alrFirst", 1);
    stageCheck = distanceTemp;
  }
  distanceTemp += 5;
  stageCheck += distanceTemp;
  settings.SetInt("Distance", distance);
  settings.SetInt("DistanceTemp", distanceTemp);
  settings.SetInt("StageCheck", stageCheck);
  settings.SetFloat("Score", score);
}

void GameManager::CheckHighScore() {
  if (score >= static_cast<float>(highScore)) {
    highScore = Truncate(score);
    scene().settings().SetInt("HighScore", highScore);
  }
}

void GameManager::EndGame() {
  if (resourceMaster) resourceMaster->ResetPlayer();
  bossTime = false;
  isGameStarted = false;
  isGameEnded = false;
  if (uiMaster) uiMaster->isReward = true;
  if (resourceMaster) {
    resourceMaster->DespawnShots();
    resourceMaster->DeactivateSpawner();
    resourceMaster->DespawnEnemy();
    resourceMaster->DespawnBoss();
    if (resourceMaster->ply) resourceMaster->ply->CallMeshPlayer();
  }
}

void GameManager::DespawnAll() {
  if (!resourceMaster) return;
  resourceMaster->ResetPlayer();
  resourceMaster->DespawnShots();
  resourceMaster->DeactivateSpawner();
  resourceMaster->DespawnEnemy();
  resourceMaster->DespawnBoss();
}

void GameManager::Retry() {
  if (uiMaster) uiMaster->isReward = true;
  EndGame();
  StartGame();
  score = static_cast<float>(stageCheck - distanceTemp);
  SetCoin();
  scorePlayer = 0;
}

engine::Task GameManager::ResetGame() {
  EndGame();
  co_await engine::NextPhysicsStep();
}

void GameManager::SetCoin() {
  coin = AddCapped(coin, MulCapped(scorePlayer, StageMultiplier(), MAX_COIN), MAX_COIN);
  scene().settings().SetInt64("coin", coin);
}

void GameManager::AddCombo() {
  ++combo;
  Player* player = resourceMaster ? resourceMaster->ply : nullptr;
  if (!player || !player->isBarrier) ++comboBarrier;
  if (uiMaster && uiMaster->UIG) uiMaster->UIG->ComboCalling();
  if (player) player->CallBarrier();
  timer = COMBO_WINDOW;
}

int GameManager::AddScore() {
  if (!bossTime) score += 10;
  return static_cast<int>(score);
}

void GameManager::StartBoss() {
  bossTime = true;
  const int r = scene().random.Range(0, 3);
  if (resourceMaster) resourceMaster->SpawnBoss(r);
}

int64_t GameManager::SetScorePlayerShield() {
  scorePlayer = AddCapped(scorePlayer, int64_t{StageMultiplier()} * 5, MAX_COIN);
  return scorePlayer;
}

int64_t GameManager::SetScorePlayerEnemy() {
  scorePlayer = AddCapped(scorePlayer, int64_t{StageMultiplier()} * 2, MAX_COIN);
  return scorePlayer;
}

engine::Task GameManager::PreLoad() {
  stageMaster = StageManager::Instance();
  uiMaster = UIManager::Instance();
  resourceMaster = ResourceManager::Instance();
  LoadProgress();
  if (cam && resourceMaster && resourceMaster->player) cam->SetParent(resourceMaster->player);
  coin = Clamp64(scene().settings().GetInt64("coin", 0), 0, MAX_COIN);
  co_await engine::NextPhysicsStep();
}

// Reads the saved distances and keeps only what the game can reach: distances that do
// not fit the saved stage (an older build saved a won stage key by key, and a crash
// between the keys left them apart) are rebuilt from "Stage", in one log line.
void GameManager::LoadProgress() {
  auto& settings = scene().settings();
  stageCheck = settings.GetInt("StageCheck", 30);
  distanceTemp = settings.GetInt("DistanceTemp", 30);
  distance = settings.GetInt("Distance", distance);
  score = settings.GetFloat("Score", 0);
  alrFirst = settings.GetInt("alrFirst", 0);
  if (!(score >= 0)) score = 0;  // replaced before any game starts; only NaN and negatives go
  const int32_t storedStage = settings.GetInt("Stage", 1);
  const int32_t stage = DistanceModel::ClampStage(storedStage);
  const StageDistances saved{distance, distanceTemp, stageCheck};
  const StageDistances model = DistanceModel::ForStage(stage);
  const int first = stage > 1 || alrFirst != 0 ? 1 : 0;
  if (saved == model && first == alrFirst && stage == storedStage) return;
  scene().log.Error("settings: stage " + std::to_string(storedStage) + " with distances " + std::to_string(distance) +
                    "/" + std::to_string(distanceTemp) + "/" + std::to_string(stageCheck) +
                    " cannot be reached; rebuilt as stage " + std::to_string(stage) + " with " +
                    std::to_string(model.distance) + "/" + std::to_string(model.distanceTemp) + "/" +
                    std::to_string(model.stageCheck));
  distance = model.distance;
  distanceTemp = model.distanceTemp;
  stageCheck = model.stageCheck;
  alrFirst = first;
  engine::SettingsStore::Batch save(settings);
  if (stage != storedStage) settings.SetInt("Stage", stage);
  if (first != settings.GetInt("alrFirst", 0)) settings.SetInt("alrFirst", first);
  settings.SetInt("Distance", distance);
  settings.SetInt("DistanceTemp", distanceTemp);
  settings.SetInt("StageCheck", stageCheck);
}

void GameManager::ActionRewardAds() {
  if (!adsManager) return;
  adsManager->ShowRewardedVideo([this] { Revive(); }, [this] { CancelAds(); });
}

void GameManager::LiftPause() {
  if (uiMaster && uiMaster->pauseScreen) uiMaster->pauseScreen->SetActive(false);
  scene().time.timeScale = 1;
  isGamePaused = false;
  // The pause held the music; a muted source resumes silently, so the sound switch holds.
  if (SoundManager* sound = SoundManager::Instance()) sound->UnpauseGameSound();
}

void GameManager::CancelAds() {
  LiftPause();
  if (uiMaster && uiMaster->rewardAds) uiMaster->rewardAds->SetActive(false);
  FinishGameNew(false);
}

void GameManager::Revive() {
  StopAllTasks();
  Player* player = resourceMaster ? resourceMaster->ply : nullptr;
  if (player) player->StopCallDead();
  LiftPause();
  if (uiMaster && uiMaster->UIG) uiMaster->UIG->ResetStageDistanceText();
  isGameStarted = true;
  isGameEnded = false;
  timer = START_TIMER;
  combo = 0;
  comboBarrier = 0;
  // Every shot, the boss's included: one trailing the shot that hit would kill again.
  if (resourceMaster) {
    resourceMaster->DespawnShots();
    resourceMaster->DespawnEnemy();
  }
  if (uiMaster) uiMaster->CallVirtualJoystick();
  if (player) {
    player->CallMeshPlayer();
    player->ResetForRevive();
  }
  if (uiMaster && uiMaster->rewardAds) uiMaster->rewardAds->SetActive(false);
}

void GameManager::ForRevive() {
  if (uiMaster) {
    uiMaster->isCharge = true;
    uiMaster->KillJoystick();
  }
  isGameStarted = false;
  isGameEnded = true;
}

void GameManager::SendProgression(engine::ProgressionStatus status) {
  game::SendProgression(status, stageMaster ? stageMaster->stageCount : 1, score);
}

}  // namespace game
