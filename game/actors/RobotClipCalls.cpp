/*
 * Forwards a robot's clip events to e or d, both reported as required parts; the calls use those
 * pointers without a null check.
 */
#include "game/actors/RobotClipCalls.h"

#include "game/actors/Desolve.h"
#include "game/actors/Enemy.h"

namespace game {

void RobotClipCalls::ListRequiredParts(PartList& parts) {
  parts.Required("e", e);
  parts.Required("d", d);
}

void RobotClipCalls::CanShoot() { e->StartShoot(); }

void RobotClipCalls::Shoot() { e->Shoot(); }

void RobotClipCalls::CancelShoot() { e->CancelShoot(); }

void RobotClipCalls::Deactive() { e->Deactive(); }

void RobotClipCalls::CallParticleDead() { d->CallParticleDead(); }

}  // namespace game
