#pragma once
#include <array>

#include "engine/render/Material.h"

namespace engine {
class Resources;
}

namespace game {

// Registers every world template under its resource path: the robots and bullets of the
// seven weapon keys ("Prefabs/Enemy/Enemy1".., "Prefabs/Bullet/Bullet1"..), the boss
// bullet, the three bosses, the two floor tiles and the player. The robots' and the
// character's animations, which call the actors' operations, are part of them.
void RegisterWorldTemplates(engine::Resources& resources);

// The character's four looks by combo step, for ResourceManager::characterMat.
std::array<engine::Material, 4> CharacterMaterials();

}  // namespace game
