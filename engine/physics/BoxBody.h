#pragma once
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/OrientedBox.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

// A box-shaped contact body. At every physics step it takes its object's world placement,
// rotation and scale; any two bodies that overlap are in contact, and the components of
// both objects hear OnContactEnter when the contact begins and OnContactExit when it ends.
// `enabled` switches the body off: its contacts end without an exit, and it can enter
// again once switched back on. The same holds while its object is inactive or destroyed.
class BoxBody : public Component {
public:
  BoxBody();
  ~BoxBody() override;

  glm::vec3 center{0.0f};  // local units, in the object's space
  glm::vec3 size{1.0f};    // edge lengths in local units; the object's scale applies on top
  bool isTrigger = false;  // a trigger volume; contacts are reported for triggers and solids alike

  void OnEnable() override;
  void OnDisable() override;

  // The body's box in world space as its object stands now.
  OrientedBox WorldBox() const;

private:
  friend class PhysicsWorld;

  // What the world box is made from: comparing it is cheaper than building the box.
  struct Pose {
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 halfExtents;
  };
  Pose WorldPose() const;
  static OrientedBox BoxOf(const Pose& pose);

  PhysicsWorld* world_ = nullptr;  // set while registered
  int slot_ = -1;
  uint32_t serial_ = 0;  // order of first registration, for a stable delivery order; 0: never registered
};

}  // namespace engine
