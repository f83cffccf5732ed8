#pragma once
#include <cstdint>

#include "engine/scene/SingletonComponent.h"
#include "engine/sdk/Analytics.h"
#include "engine/time/Task.h"
#include "game/core/Phase.h"
#include "game/core/Run.h"

namespace game {

class Ads;
class PlayField;
class Screens;
class ShieldBattery;
class StageManager;
class VibrateController;

// The game controller: owns the phase of play and carries out every change of it (start,
// boss, pause, death, revive, stage won, game lost, retry, back to the menu) through one
// intent each. The run's state is its base (`Run`, which also loads and saves it), so the
// actors, the HUD and the dialogs read the counters from the controller.
class GameManager : public engine::SingletonComponent<GameManager>, public Run {
public:
  // The managers the flow drives, set by the scene (the world, the stage manager, the
  // screen manager and the ad manager); the first frame stops at once when one is missing.
  PlayField* resourceMaster = nullptr;
  StageManager* stageMaster = nullptr;
  Screens* uiMaster = nullptr;
  Ads* adsManager = nullptr;
  VibrateController* vibrateController = nullptr;  // set by the scene
  ShieldBattery* battery = nullptr;                // set by the scene
  engine::SceneObject* cam = nullptr;              // set by the scene

  void Start() override;
  void Update() override;

  Phase phase() const { return step_.phase; }
  // The phase a pause holds; the phase itself when nothing is paused.
  Phase phaseUnderPause() const { return step_.under; }
  // Whether the phase allows `intent` now, for a screen that must know before it changes.
  bool Allows(Intent intent) const;

  // The intents of play, one per button, key or event. Each is the only writer of what it
  // changes, pushes PhaseChanged when the phase (or what a pause holds) moves, and returns false (with a debug
  // line) when the phase does not allow it: a tap can arrive at any time, so a late one is
  // refused, never fatal.
  bool StartRun(bool tutorialFirst);  // the main menu's start; play begins now unless the tutorial comes first
  bool StartGame();                   // play begins: a stage starts
  bool StartBoss();                   // the stage's boss is called
  bool Pause();
  bool Resume();
  bool Die();            // the character was hit: the revive offer when one is left and an advertisement is ready
  bool AcceptRevive();   // asks for the revive advertisement
  bool Revive();         // the advertisement was watched: play goes on where it stopped
  bool DeclineRevive();  // skipped, or the advertisement closed early: the game is lost
  bool DefeatBoss();     // the boss is down: the next stage follows after a moment
  bool Retry();          // from the result: coins credited, a fade into a new game
  bool ToMenu();         // from the result (coins credited, a fade) or the pause dialog (nothing credited)
  bool Arrive();         // a fade out of the result is at its turning point
  bool EndGame();        // leave play at once, from anywhere; nothing credited

  void CheckHighScore();
  void SetCoin();
  void AddCombo();
  int64_t SetScorePlayerShield();
  int64_t SetScorePlayerEnemy();
  engine::Task PreLoad();

private:
  bool Enter(Intent intent, PhaseContext context = {});
  PhaseContext Context(bool reviveOffered = false) const;
  void BeginStage();
  void LeaveToIdle();
  void FinishSequence(float wait, bool win);
  engine::Task Wait(float s, bool win);
  void Win();
  void Lose();
  void DespawnAll();
  void ForRevive();
  // Ends a pause wherever one is lifted: the pause dialog goes, time runs, the music
  // resumes.
  void LiftPause();
  void SendProgression(engine::ProgressionStatus status);

  PhaseStep step_;
};

}  // namespace game
