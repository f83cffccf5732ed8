#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Tween.h"
#include "engine/scene/SingletonComponent.h"

namespace game {

class GameManager;
class ResourceManager;
class Screens;

// Swings the camera between the home view and the upgrade view of the main menu, both
// taken from where the character rests, and follows the runner during play: a fixed
// offset behind and above the character, smoothed so that the bullets stay in view.
// When play ends it glides back to the home view once the menu shows again.
class CameraMovement : public engine::SingletonComponent<CameraMovement> {
public:
  static constexpr glm::vec3 HOME_OFFSET{4.8f, 17.89f, -25.97f};     // from the resting character
  static constexpr glm::vec3 HOME_EULER{26.546f, -8.577f, -1.612f};  // degrees
  static constexpr glm::vec3 UPGRADE_OFFSET{10.5f, 8.39f, 1.39f};
  static constexpr glm::vec3 UPGRADE_EULER{30.0f, -120.0f, 0.0f};
  static constexpr float MOVE_TIME = 1.0f;  // seconds a view change takes

  glm::vec3 temp{0.0f};                      // the last camera target position of a view move
  engine::SceneObject* target = nullptr;     // the runner; the player instance when unset
  glm::vec3 playOffset{0.0f, 9.0f, -12.0f};  // behind and above the runner
  glm::vec3 lookAhead{0.0f, 1.5f, 10.0f};    // the point looked at, from the runner
  float followSharpness = 6.0f;              // 1/s; higher follows tighter

  void UpgradeMovement();
  void HomeMovement();
  void Start() override;
  void AfterUpdate() override;

  int view() const { return view_; }  // 0 home, 1 upgrade

private:
  void MoveTo(glm::vec3 offset, glm::vec3 euler);
  bool Moving() const { return move_.active() || turn_.active(); }
  const glm::vec3* Resting() const;

  engine::Tween move_;
  engine::Tween turn_;
  GameManager* gameMaster = nullptr;  // the three taken at the start
  ResourceManager* world_ = nullptr;
  Screens* screens_ = nullptr;
  int view_ = 0;
  bool wasInPlay_ = false;
};

}  // namespace game
