#include "engine/physics/BoxBody.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

BoxBody::BoxBody() = default;

BoxBody::~BoxBody() {
  // Normally OnDisable has already unregistered the body; this covers a component that is
  // torn down while still counted live.
  if (world_) world_->Unregister(*this);
}

void BoxBody::OnEnable() { scene().System<PhysicsWorld>().Register(*this); }

void BoxBody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

OrientedBox BoxBody::WorldBox() const { return BoxOf(WorldPose()); }

BoxBody::Pose BoxBody::WorldPose() const {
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

OrientedBox BoxBody::BoxOf(const Pose& pose) {
  OrientedBox box;
  box.center = pose.center;
  // Rotations are kept unit length; renormalise only one that has drifted.
  glm::quat rotation = pose.rotation;
  if (std::abs(glm::dot(rotation, rotation) - 1.0f) > 1e-4f) rotation = glm::normalize(rotation);
  box.axes = glm::mat3_cast(rotation);
  box.halfExtents = pose.halfExtents;
  return box;
}

}  // namespace engine
