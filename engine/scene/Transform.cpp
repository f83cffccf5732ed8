/*
 * Derives world placement from local position, rotation and scale by recursing through the owners'
 * parents. Nothing is cached, so a change to an ancestor shows in the next read, and each world
 * read costs a walk up to the root. The world setters convert into the parent's space and store
 * only local values.
 */
#include "engine/scene/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/MathUtil.h"
#include "engine/scene/SceneObject.h"

namespace engine {

const Transform* Transform::parent() const {
  SceneObject* p = owner_.parent();
  return p ? &p->transform : nullptr;
}

glm::mat4 Transform::toWorld() const {
  // The rightmost factor acts first: scale, then rotation, then translation, the same order as in
  // `PointToWorld`.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  const Transform* p = parent();
  return p ? p->toWorld() * local : local;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->PointToWorld(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  localPosition = p ? p->PointFromWorld(world) : world;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  // Solves parent * local = world for local. Normalizing keeps rounding errors from building up
  // over repeated sets.
  localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::worldAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }
glm::vec3 Transform::localAngles() const { return QuatToEuler(localRotation); }
void Transform::SetLocalAngles(const glm::vec3& degrees) { localRotation = EulerToQuat(degrees); }

// Multiplies scales per axis and ignores rotation, so the result is not exact when a rotated child
// sits under a parent with unequal axes.
glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// With position (1,0,0), scale 2 and no rotation, the local point (3,0,0) becomes 1 + 2 * 3 = 7 on
// x, before the parent's own step.
glm::vec3 Transform::PointToWorld(const glm::vec3& local) const {
  const glm::vec3 inParent = localPosition + localRotation * (localScale * local);
  const Transform* p = parent();
  return p ? p->PointToWorld(inParent) : inParent;
}

// Undoes `PointToWorld` from the root down: 7 on x goes back to (7 - 1) / 2 = 3. No axis of
// `localScale` may be zero, because it is a divisor.
glm::vec3 Transform::PointFromWorld(const glm::vec3& world) const {
  const Transform* p = parent();
  const glm::vec3 inParent = p ? p->PointFromWorld(world) : world;
  return (glm::inverse(localRotation) * (inParent - localPosition)) / localScale;
}

// Applies rotation only, so position and scale have no effect and the vector keeps its length.
glm::vec3 Transform::DirectionToWorld(const glm::vec3& local) const { return rotation() * local; }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  // A target at this object's own position gives no direction, so the rotation is left as it is.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(LookRotation(dir, worldUp));
}

}  // namespace engine
