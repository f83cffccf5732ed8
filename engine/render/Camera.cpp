/*
 * Turns a camera's transform and lens settings into view and projection matrices, and chains the
 * two to place a world point on the screen. Waking lists the camera in the scene's RenderWorld,
 * where DrawList::Capture finds it; sleep or destruction takes it off.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderWorld.h"
#include "engine/scene/SceneObject.h"

namespace engine {

glm::mat4 Camera::ViewMatrix() const {
  // The inverse of the camera's placement without its scale: a scaled parent must not
  // stretch the picture. Both spaces are left-handed, so nothing is mirrored.
  const glm::mat4 placement =
      glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  return glm::inverse(placement);
}

glm::mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearClipPlane, float farClipPlane) {
  // An aspect of 0 or NaN (a 0 by 0 screen) becomes 1, since the projection divides by it.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClipPlane, farClipPlane);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return PerspectiveMatrix(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const {
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * view;
  // w equals the depth in view space, so it nears 0 in the camera's own plane; the substitute
  // keeps the division finite.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  const glm::vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, view.z};
}

void Camera::OnWake() { scene().System<RenderWorld>().Add(*this); }
void Camera::OnSleep() { scene().System<RenderWorld>().Remove(*this); }

Camera::~Camera() {
  if (worldIndex_ >= 0)
    if (auto* world = scene().FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace engine
