/*
 * Runs the dissolve as one task: effect on, effect off, then the body hidden if still live.
 */
#include "game/actors/Desolve.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Desolve::ListRequiredParts(PartList& parts) { parts.Required("particleDead", particleDead); }

void Desolve::CallParticleDead() { StartTask(Hide()); }

engine::Task Desolve::Hide() {
  particleDead->SetSwitchedOn(true);
  co_await engine::RealSeconds(EFFECT_TIME);
  particleDead->SetSwitchedOn(false);
  co_await engine::RealSeconds(HIDE_DELAY);
  engine::SceneObject* body = Optional(meshCharacter);
  if (body && body->liveInTree()) body->SetSwitchedOn(false);
}

void Desolve::StopParticle() {
  // Stopped first, so a pending Hide cannot switch the body off after a revive.
  StopAllTasks();
  particleDead->SetSwitchedOn(false);
}

}  // namespace game
