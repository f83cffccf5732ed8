/*
 * Switches its own object off; Player::CallBarrier refuses while the barrier is live.
 */
#include "game/actors/ImmuneBarrier.h"

#include "engine/scene/SceneObject.h"

namespace game {

void ImmuneBarrier::Dead() { object().SetSwitchedOn(false); }

}  // namespace game
