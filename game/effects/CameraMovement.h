#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SingletonComponent.h"

namespace game {

// Moves the camera between the home view and the upgrade view of the main menu, and
// follows the runner during play: the camera keeps a fixed offset behind and above the
// character, smoothed so that the bullets stay in view.
class CameraMovement : public engine::SingletonComponent<CameraMovement> {
public:
  engine::SceneObject* target = nullptr;              // the runner, set by the scene
  glm::vec3 playOffset{0.0f, 9.0f, -12.0f};           // behind and above the runner
  glm::vec3 lookAhead{0.0f, 1.5f, 10.0f};             // the point looked at, from the runner
  glm::vec3 homeOffset{-5.0f, 3.5f, 7.5f};            // the menu's view of the character
  glm::vec3 upgradeOffset{5.0f, 2.5f, 5.0f};
  float followSharpness = 6.0f;                       // 1/s; higher follows tighter
  int view = 0;                                       // 0 home, 1 upgrade

  void UpgradeMovement() { view = 1; }
  void HomeMovement() { view = 0; }
  void LateUpdate() override;
};

}  // namespace game
