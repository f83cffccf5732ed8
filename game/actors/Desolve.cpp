/*
 * Runs the dissolve as one timed task that StopParticle can cut short.
 */
#include "game/actors/Desolve.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Desolve::CallParticleDead() { StartTask(Hide()); }

engine::Task Desolve::Hide() {
  if (particleDead) particleDead->SetActive(true);
  co_await engine::RealSeconds(EFFECT_TIME);
  if (particleDead) particleDead->SetActive(false);
  co_await engine::RealSeconds(HIDE_DELAY);
  if (meshCharacter && meshCharacter->activeInHierarchy()) meshCharacter->SetActive(false);
}

void Desolve::StopParticle() {
  // Otherwise a pending Hide would still switch the body off, up to 0.6 s after its start.
  StopAllTasks();
  if (particleDead) particleDead->SetActive(false);
}

}  // namespace game
