/*
 * The wait ends by destroying the whole object, not this component alone.
 */
#include "game/actors/AutoDestroy.h"

#include "engine/scene/Scene.h"

namespace game {

engine::Task AutoDestroy::Destroy() {
  co_await engine::Seconds(DELAY);
  engine::Destroy(&object());
}

}  // namespace game
