#pragma once
#include <cstdint>

#include "engine/scene/SingletonComponent.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Task.h"
#include "game/core/Run.h"

namespace game {

class Ads;
class PlayField;
class Screens;
class StageManager;
class VibrateController;

// The game controller: every transition of play (start, stage won, game lost, revive,
// back to the menu). The run's state is its base (`Run`, which also loads and saves it),
// so the actors, the HUD and the dialogs read the counters from the controller.
class GameManager : public engine::SingletonComponent<GameManager>, public Run {
public:
  // The managers the flow drives, set by the scene (the world, the stage manager, the
  // screen manager and the ad manager); the first frame stops at once when one is missing.
  PlayField* resourceMaster = nullptr;
  StageManager* stageMaster = nullptr;
  Screens* uiMaster = nullptr;
  Ads* adsManager = nullptr;
  VibrateController* vibrateController = nullptr;  // set by the scene
  engine::SceneObject* cam = nullptr;              // set by the scene

  void Start() override;
  void Update() override;

  void StartGame();
  void FinishGame(bool win);
  void FinishGameNew(bool win);
  engine::Task Wait(float s, bool win);
  void EndGame();
  void DespawnAll();
  void Win();
  void Lose();
  void CheckHighScore();
  void SetCoin();
  void AddCombo();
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

private:
  void FinishSequence(float wait, bool win);
  void SendProgression(engine::ProgressionStatus status);
};

}  // namespace game
