/*
 * Waits the given seconds, then switches the owning object off.
 */
#include "game/actors/Vanish.h"

#include "engine/scene/SceneObject.h"

namespace game {

engine::Task Vanish::VanishItem(float time) {
  co_await engine::Seconds(time);
  object().SetSwitchedOn(false);
}

}  // namespace game
