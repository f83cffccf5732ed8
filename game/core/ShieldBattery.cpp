/*
 * Moves the charge up or down at each unpaused step of play and shows it on the gauge. Raise and
 * Lower only choose the direction; Update applies it, and switches back to charging once the
 * charge has run out.
 */
#include "game/core/ShieldBattery.h"

#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/core/UpgradeManager.h"
#include "game/core/Wiring.h"

namespace game {

void ShieldBattery::Start() {
  Wired(gameMaster, "GameManager");
  Wired(upgrades, "UpgradeManager");
}

void ShieldBattery::Update() {
  if (!gameMaster->isGameStarted() || gameMaster->isGamePaused()) return;
  const float capacity = upgrades->shieldCapacity;
  if (charge_ >= capacity) charge_ = capacity;
  const float dt = scene().time.deltaTime;
  charge_ += charging_ ? dt * upgrades->shieldRecover : -dt * DRAIN;
  if (empty_) charging_ = true;  // the shield is forced down a step after the charge ran out
  empty_ = charge_ <= 0;
  if (gauge) gauge->SetValue(charge_ / capacity);
}

void ShieldBattery::Fill() {
  charge_ = upgrades->shieldCapacity;
  // Left set, it would make the next step force the shield down despite the full charge.
  empty_ = false;
}

engine::Task ShieldBattery::PreLoad() {
  Fill();
  co_return;
}

void ShieldBattery::Raise() { charging_ = false; }
void ShieldBattery::Lower() { charging_ = true; }

}  // namespace game
