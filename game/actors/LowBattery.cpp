#include "game/actors/LowBattery.h"

#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"

namespace game {

void LowBattery::PlaySoundBip() {
  if (SoundManager* sound = Existing<SoundManager>()) sound->PlayBipSound();
}

void LowBattery::PlayWarning() {
  if (SoundManager* sound = Existing<SoundManager>()) sound->PlayWarningSound();
}

}  // namespace game
