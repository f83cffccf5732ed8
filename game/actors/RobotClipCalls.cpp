#include "game/actors/RobotClipCalls.h"

#include "game/actors/Desolve.h"
#include "game/actors/Enemy.h"

namespace game {

void RobotClipCalls::CanShoot() {
  if (e) e->StartShoot();
}

void RobotClipCalls::Shoot() {
  if (e) e->Shoot();
}

void RobotClipCalls::CancelShoot() {
  if (e) e->CancelShoot();
}

void RobotClipCalls::Deactive() {
  if (e) e->Deactive();
}

void RobotClipCalls::CallParticleDead() {
  if (d) d->CallParticleDead();
}

}  // namespace game
