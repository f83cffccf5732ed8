#pragma once

namespace engine {
class Resources;
}

namespace game {

// Registers every world template under its resource path: the robots and bullets of the
// seven weapon keys ("Prefabs/Enemy/Enemy1".., "Prefabs/Bullet/Bullet1"..), the boss
// bullet, the three bosses, the two floor tiles and the player.
void RegisterWorldTemplates(engine::Resources& resources);

}  // namespace game
