#include "engine/physics/BoxBody.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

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

OrientedBox BoxBody::WorldBox() const {
  // One walk up the parent chain gives the centre, rotation and scale together.
  glm::vec3 point = center;
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  for (const Transform* t = &transform(); t; t = t->parent()) {
    point = t->localPosition + t->localRotation * (t->localScale * point);
    rotation = t->localRotation * rotation;
    scale = t->localScale * scale;
  }
  OrientedBox box;
  box.center = point;
  // Rotations are kept unit length; renormalise only one that has drifted.
  if (std::abs(glm::dot(rotation, rotation) - 1.0f) > 1e-4f) rotation = glm::normalize(rotation);
  box.axes = glm::mat3_cast(rotation);
  box.halfExtents = 0.5f * glm::abs(size * scale);
  return box;
}

}  // namespace engine
