#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {
class Resources;
}

namespace game {

// Registers the effect templates under "Prefabs/Particles/": the four shared one-shots
// (explosion, the two muzzle flashes, shield hit), the combo-graded shield deflect,
// combo explosion and combo text of levels 1 to 4, and the bullet break. Every effect is
// tagged "Particle". The combo-graded copies remove themselves once their particles are
// spent; the shared ones are hidden and shown by the particle manager.
// Their recipes are the particle recipes file (the built-in copy unless a text is given,
// which must pass CheckParticleRecipes).
void RegisterEffectTemplates(engine::Resources& resources);
void RegisterEffectTemplates(engine::Resources& resources, std::string_view text);

inline constexpr std::string_view PARTICLE_RECIPES_FILE = "particles.json";

// Refuses (FieldError) recipes that lack an effect the game shows, or a value that
// cannot be played, naming the field.
void CheckParticleRecipes(const nlohmann::json& doc);

// Seconds a combo-graded copy of `level` lives before it destroys itself (game time),
// with the built-in recipes.
float ComboEffectLifetime(int level);

}  // namespace game
