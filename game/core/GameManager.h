#pragma once
#include <cstdint>

#include "engine/scene/SingletonComponent.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Task.h"

namespace game {

class AdsManager;
class ResourceManager;
class StageManager;
class UIManager;
class VibrateController;

// The game controller: the run's flags and counters, and every transition of play
// (start, stage won, game lost, revive, back to the menu). Progress is a distance:
// a stage runs from `distance` to `stageCheck` and is `distanceTemp` long.
class GameManager : public engine::SingletonComponent<GameManager> {
public:
  ResourceManager* resourceMaster = nullptr;
  StageManager* stageMaster = nullptr;
  UIManager* uiMaster = nullptr;
  AdsManager* adsManager = nullptr;                // set by the scene
  VibrateController* vibrateController = nullptr;  // set by the scene
  engine::SceneObject* cam = nullptr;              // set by the scene

  int highScore = 0;
  int stageCheck = 0;
  int64_t coin = 0;  // 64-bit and capped at MAX_COIN, so long play never wraps it
  float score = 0;   // distance run in the whole progression, not the points
  bool isGameStarted = false;
  bool isGameEnded = false;
  bool isGamePaused = false;
  bool bossTime = false;
  int64_t scorePlayer = 0;  // points of the current run, capped at MAX_COIN
  float timer = 5;          // combo timer, seconds
  int combo = 0;
  int comboBarrier = 0;
  int distance = 0;
  int distanceTemp = 0;
  int alrFirst = 0;

  static constexpr float COMBO_WINDOW = 2;    // seconds a deflection keeps the combo alive
  static constexpr float START_TIMER = 5;     // the combo timer at a start or revive
  static constexpr float BOSS_DISTANCE = 15;  // the boss comes this far before the stage end
  // The most coins (and points) the game counts: sums stop here instead of wrapping.
  static constexpr int64_t MAX_COIN = 999'999'999'999'999;

  void Start() override;
  void Update() override;

  void StartGame();
  void FinishGame(bool win);
  void FinishGameNew(bool win);
  engine::Task Wait(float s, bool win);
  void Retry();
  void EndGame();
  void DespawnAll();
  void Win();
  void Lose();
  void DistanceIncrement();
  void CheckHighScore();
  void SetCoin();
  void AddCombo();
  int AddScore();
  void StartBoss();
  int64_t SetScorePlayerShield();
  int64_t SetScorePlayerEnemy();
  engine::Task ResetGame();
  engine::Task PreLoad();
  void ActionRewardAds();
  void CancelAds();
  void Revive();
  void ForRevive();
  // Ends a pause wherever one is lifted: the pause dialog goes, time runs, the music
  // resumes.
  void LiftPause();

  // `stageCheck` div `distanceTemp`: scales the points of each hit and the coins.
  int StageMultiplier() const { return distanceTemp > 0 ? stageCheck / distanceTemp : 1; }

private:
  void LoadProgress();
  void FinishSequence(float wait, bool win);
  void SendProgression(engine::ProgressionStatus status);
};

}  // namespace game
