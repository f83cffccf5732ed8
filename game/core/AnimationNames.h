#pragma once

namespace game {

// The flags and states the game's animators are built with and driven by, compared
// exactly: templates name their transitions with them and components set them.
namespace AnimationNames {
// The character's flags.
inline constexpr const char* IS_DEAD = "isDead";
inline constexpr const char* IS_IDLE = "isIdle";
inline constexpr const char* IS_RUN = "isRun";
// The barrier's states.
inline constexpr const char* IDLE_BARRIER = "IdleBarrier";
inline constexpr const char* BIG_SHIELD = "BigShield";
// A robot's flags, each with a state of the same name.
inline constexpr const char* DEATH = "Death";
inline constexpr const char* SHOOT = "Shoot";
// The hovering robot's state, and the resting state of the HUD's animators.
inline constexpr const char* IDLE = "Idle";
// The HUD's combo label flag and the deflect flash's state.
inline constexpr const char* IS_ACTIVE = "IsActive";
inline constexpr const char* DEFLECT = "Deflect";
}  // namespace AnimationNames

}  // namespace game
