#pragma once
#include "engine/scene/Component.h"
#include "game/core/TemplateParts.h"

namespace engine {
class SceneObject;
}

namespace game {

// The dissolve of a dying robot or of the dead character: shows the effect, then hides
// the body. It counts real time, so a paused game does not hold a dissolve half done.
class Desolve : public engine::Component, public TemplateParts {
public:
  static constexpr float EFFECT_TIME = 0.4f;  // seconds the effect shows
  static constexpr float HIDE_DELAY = 0.2f;   // seconds after the effect until the body goes

  engine::SceneObject* particleDead = nullptr;   // the dissolve effect
  engine::SceneObject* meshCharacter = nullptr;  // the body to hide; may be empty

  void ListRequiredParts(PartList& parts) override;
  void CallParticleDead();
  engine::Task Hide();
  // Ends an unfinished dissolve where it is and hides the effect (the revive).
  void StopParticle();
};

}  // namespace game
