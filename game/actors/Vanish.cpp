#include "game/actors/Vanish.h"

#include "engine/scene/SceneObject.h"

namespace game {

engine::Task Vanish::VanishItem(float time) {
  co_await engine::Seconds(time);
  gameObject().SetActive(false);
}

}  // namespace game
