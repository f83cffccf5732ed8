/*
 * Turns animation calls into battery outcomes pushed to the scene's Outcomes system.
 */
#include "game/actors/LowBattery.h"

#include "game/core/Outcomes.h"

namespace game {

void LowBattery::PlaySoundBip() { scene().System<Outcomes>().Push(Outcome::Kind::BatteryBeep); }

void LowBattery::PlayWarning() { scene().System<Outcomes>().Push(Outcome::Kind::BatteryWarning); }

}  // namespace game
