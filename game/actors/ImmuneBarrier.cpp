#include "game/actors/ImmuneBarrier.h"

#include "engine/scene/SceneObject.h"

namespace game {

void ImmuneBarrier::Dead() { gameObject().SetActive(false); }

}  // namespace game
