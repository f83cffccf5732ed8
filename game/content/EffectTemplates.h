#pragma once

namespace engine {
class Resources;
}

namespace game {

// Registers the effect templates under "Prefabs/Particles/": the four shared one-shots
// (explosion, the two muzzle flashes, shield hit), the combo-graded shield deflect,
// combo explosion and combo text of levels 1 to 4, and the bullet break. Every effect is
// tagged "Particle". The combo-graded copies remove themselves once their particles are
// spent; the shared ones are hidden and shown by the particle manager.
void RegisterEffectTemplates(engine::Resources& resources);

// Seconds a combo-graded copy of `level` lives before it destroys itself (game time).
float ComboEffectLifetime(int level);

}  // namespace game
