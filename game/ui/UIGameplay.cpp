#include "game/ui/UIGameplay.h"

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/actors/Player.h"
#include "game/core/AnimationNames.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"
#include "game/world/ResourceManager.h"

namespace game {

void UIGameplay::ListRequiredParts(PartList& parts) {
  parts.Required("pauseButton", pauseButton);
  parts.Required("combo", combo);
  parts.Required("comboGauge", comboGauge);
  parts.Required("batteryShield", batteryShield);
  parts.Required("shieldSprite", shieldSprite);
  parts.Required("shieldSpriteMid", shieldSpriteMid);
  parts.Required("tutorial", tutorial);
}

void UIGameplay::StartInit() {
  uiMaster = &Require<UIManager>();
  gameMaster = &Require<GameManager>();
  stageMaster = &Require<StageManager>();
  SM = &Require<SoundManager>();
  resourceMaster = &Require<ResourceManager>();
  pauseButton->onClick.AddListener([this] { PauseClick(); });
}

void UIGameplay::PauseClick() { gameMaster->Pause(); }

void UIGameplay::HideComboText() { combo->SetSwitchedOn(false); }

void UIGameplay::ComboCalling() {
  if (comboAnim && comboAnim->object().liveInTree()) comboAnim->SetBool(AnimationNames::IS_ACTIVE, true);
}

void UIGameplay::ResetStageDistanceText() {
  // Before StartInit (a template stored active) no stage has been read yet: stage 1.
  const int count = stageMaster ? stageMaster->stageCount : 1;
  WriteNumber(stageNow, count);
  WriteNumber(nextStage, count + 1);
}

// Runs when a game is started from the main menu or retried. Before StartInit (a
// template stored active, shown for the step the boot's load takes) the managers are not
// known yet, and the steps that need them are skipped.
void UIGameplay::OnWake() {
  const bool setUp = uiMaster != nullptr;
  comboGauge->SetValue(0);
  if (setUp) uiMaster->CallJoystick();
  StartTask(CallMesh());
  if (setUp && uiMaster->battery) {
    uiMaster->battery->SetValue(FULL_BATTERY);
    batteryShield->SetValue(uiMaster->battery->value());
  }
  if (setUp && resourceMaster->ply) resourceMaster->ply->HideShield();
  ResetStageDistanceText();
  if (setUp && uiMaster->fadeScreen) uiMaster->fadeScreen->SetSwitchedOn(false);
}

void UIGameplay::OnSleep() {
  scene().app.SetPlaying(false);  // a menu or the result follows: the cursor comes back
  // Before the set-up (a template stored active, switched off at boot) there is no controller yet.
  if (gameMaster && gameMaster->adsManager) gameMaster->adsManager->HideBanner();
}

engine::Task UIGameplay::CallMesh() {
  co_await engine::RealSeconds(CALL_MESH_DELAY);
  // Before the set-up (and while the world still loads) there is no character to show.
  if (resourceMaster && resourceMaster->ply) resourceMaster->ply->CallMeshPlayer();
}

void UIGameplay::OnAppPause(bool paused) {
  if (paused && object().liveInTree()) PauseClick();
}

engine::Color32 UIGameplay::BatteryColor(float value) {
  if (value >= 0.5f) return BATTERY_HIGH;
  if (value >= 0.25f) return BATTERY_MID;
  return BATTERY_LOW;
}

void UIGameplay::Update() {
  if (!gameMaster) return;
  scene().app.SetPlaying(gameMaster->isGameStarted() && !gameMaster->isGameEnded() && !gameMaster->isGamePaused());
  const float dt = scene().time.deltaTime;
  c = gameMaster->combo();
  g = gameMaster->comboBarrier();
  TouchHint(dt);

  WriteNumber(scoreText, gameMaster->scorePlayer());

  if (distance) {
    const int stageCount = stageMaster->stageCount;
    // Float division; a NaN (nothing loaded yet) is ignored by the slider.
    if (stageCount == 1)
      distance->SetValue(gameMaster->score() / static_cast<float>(gameMaster->stageCheck()));
    else
      distance->SetValue((gameMaster->score() - static_cast<float>(gameMaster->distance())) /
                         static_cast<float>(gameMaster->distanceTemp()));
  }

  comboScore = gameMaster->combo();
  WriteNumber(comboText, comboScore, "Combo ", "X");
  combo->SetSwitchedOn(comboScore > 1);

  Gauge(dt);

  if (gaugeImage) {
    if (c == 0)
      gaugeImage->color = colorBar[1];
    else if (c >= 4)
      gaugeImage->color = colorBar[static_cast<size_t>((c - 1) % 4)];
  }

  if (batteryShield) {
    const engine::Color32 tint = BatteryColor(batteryShield->value());
    shieldSprite->color = tint;
    shieldSpriteMid->color = tint;
  }
}

void UIGameplay::TouchHint(float dt) {
  if (gameMaster->isGameEnded() || !gameMaster->isGameStarted()) return;
  timerTutorial += dt;
  if (timerTutorial >= TOUCH_HINT_DELAY && tutorial) tutorial->SetSwitchedOn(true);
  // However the shield is raised: a finger, its key or a pad's button or trigger.
  const engine::Input& input = scene().System<engine::Input>();
  if (input.GetPointer() || input.GetCommand(engine::Input::Command::Shield)) {
    timerTutorial = 0;
    tutorial->SetSwitchedOn(false);
  }
}

// Climbs towards the barrier charge, drops to it at once when it falls but stays above
// zero, and drains once the charge is zero.
void UIGameplay::Gauge(float dt) {
  if (g >= GAUGE_MAX) g = GAUGE_MAX;
  if (comboGauge->value() < static_cast<float>(g)) comboGauge->SetValue(comboGauge->value() + GAUGE_RISE * dt);
  const float value = comboGauge->value();
  if (g <= 0)
    comboGauge->SetValue(value - GAUGE_DRAIN * dt);
  else if (value > static_cast<float>(g))
    comboGauge->SetValue(static_cast<float>(g));
}

}  // namespace game
