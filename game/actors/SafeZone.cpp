#include "game/actors/SafeZone.h"

#include "engine/physics/BoxBody.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Enemy.h"

namespace game {

void SafeZone::Start() {
  if (auto* body = Find<engine::BoxBody>()) body->isTrigger = true;
}

// Only an Enemy on the entering object itself counts, not one on a parent.
void SafeZone::OnContactEnter(engine::SceneObject& other) {
  if (Enemy* robot = other.Find<Enemy>()) robot->canShoot = false;
}

}  // namespace game
