#include "game/actors/Desolve.h"

#include "engine/scene/SceneObject.h"

namespace game {

void Desolve::ListRequiredParts(PartList& parts) { parts.Required("particleDead", particleDead); }

void Desolve::CallParticleDead() { StartTask(Hide()); }

engine::Task Desolve::Hide() {
  particleDead->SetActive(true);
  co_await engine::RealSeconds(EFFECT_TIME);
  particleDead->SetActive(false);
  co_await engine::RealSeconds(HIDE_DELAY);
  engine::SceneObject* body = Optional(meshCharacter);
  if (body && body->activeInHierarchy()) body->SetActive(false);
}

void Desolve::StopParticle() {
  StopAllTasks();
  particleDead->SetActive(false);
}

}  // namespace game
