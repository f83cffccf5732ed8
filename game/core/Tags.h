#pragma once

namespace game {

// The tags of the objects in play, compared exactly. Templates set them and actors read
// them from the bodies they touch, so both sides take the text from here.
namespace Tags {
inline constexpr const char* PLAYER = "Player";        // the character's body
inline constexpr const char* SHIELD = "Shield";        // the shield's body and the barrier's
inline constexpr const char* ENEMY = "Enemy";          // every robot body
inline constexpr const char* BULLET = "Bullet";        // bullets that hit as one
inline constexpr const char* ROCKET = "Rocket";        // rockets and bombs, which hit as two
inline constexpr const char* DESPAWNER = "Despawner";  // puts passing robots away
inline constexpr const char* GROUND = "Ground";        // floor tiles
inline constexpr const char* PARTICLE = "Particle";    // effect objects
}  // namespace Tags

}  // namespace game
