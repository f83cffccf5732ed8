#include "game/actors/StayRobot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "game/actors/Enemy.h"

namespace game {

// A boss turns to face the runner at every appearance. Turning it only at the first one
// would leave it facing away from the second fight on, and which appearance counts as
// the first would depend on whether the load's frames let it run its first frame.
void StayRobot::OnWake() {
  const Enums::ENEMY kind = e ? e->enemyType : Enums::ENEMY::LIGHT;
  float yaw = 0;
  if (kind == Enums::ENEMY::BOSS) {
    isFirst = false;
    yaw = BOSS_YAW;
  }
  transform().localRotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
  if (kind == Enums::ENEMY::MINION && isFirst) transform().SetRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
