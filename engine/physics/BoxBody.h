#pragma once
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/OrientedBox.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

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

  void OnWake() override;
  void OnSleep() override;

  // The body's box in world space as its object stands now.
  OrientedBox WorldBox() const;

private:
  friend class PhysicsWorld;

  // What the world box is made from: comparing it is cheaper than building the box.
  // Both are inline: the physics step asks them of every body that moved.
  struct Pose {
    glm::vec3 center;
    glm::quat rotation;
    glm::vec3 halfExtents;
  };
  Pose WorldPose() const {
    // One walk up the parent chain gives the centre, rotation and scale together.
    Pose pose{center, glm::quat{1.0f, 0.0f, 0.0f, 0.0f}, glm::vec3{1.0f}};
    for (const SceneObject* o = &object(); o; o = o->parent()) {
      const Transform& t = o->transform;
      pose.center = t.localPosition + t.localRotation * (t.localScale * pose.center);
      pose.rotation = t.localRotation * pose.rotation;
      pose.halfExtents = t.localScale * pose.halfExtents;
    }
    pose.halfExtents = 0.5f * glm::abs(size * pose.halfExtents);
    return pose;
  }
  static OrientedBox BoxOf(const Pose& pose) {
    OrientedBox box;
    box.center = pose.center;
    // Rotations are kept unit length; renormalise only one that has drifted.
    glm::quat rotation = pose.rotation;
    if (std::abs(glm::dot(rotation, rotation) - 1.0f) > 1e-4f) rotation = glm::normalize(rotation);
    box.axes = glm::mat3_cast(rotation);
    box.halfExtents = pose.halfExtents;
    return box;
  }

  PhysicsWorld* world_ = nullptr;  // set while registered
  int slot_ = -1;
  uint32_t serial_ = 0;  // order of first registration, for a stable delivery order; 0: never registered
};

}  // namespace engine
