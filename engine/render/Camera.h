#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

// A perspective view from its object's transform, looking along the transform's forward
// (+z) with +x to the right and +y up on screen. Cameras draw in order of `depth`, lowest
// first; the backend draws the user interface over the last one.
class Camera : public Component {
public:
  enum class Clear { Color, DepthOnly, Nothing };

  float fieldOfView = 60.0f;   // degrees, vertical
  float nearClipPlane = 0.3f;  // units
  float farClipPlane = 1000.0f;
  glm::vec3 clearColor{0.62f, 0.80f, 0.95f};  // a soft sky; the fog fades to it too
  Clear clear = Clear::Color;
  int depth = 0;

  // Distance fog towards `clearColor`: none up to fogStart, full from fogEnd on.
  bool fog = true;
  float fogStart = 40.0f;  // units from the camera
  float fogEnd = 160.0f;

  glm::mat4 ViewMatrix() const;                    // world to camera space (left-handed, z forward)
  glm::mat4 ProjectionMatrix(float aspect) const;  // to clip space, depth -1 to 1
  glm::mat4 ViewProjectionMatrix(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }

  // Pixels with y from the bottom (like Input's pointer) and z the distance in front of
  // the camera; a point behind it gets a negative z.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 screenSize) const;

  void OnWake() override;
  void OnSleep() override;
  ~Camera() override;

private:
  friend class RenderWorld;
  int worldIndex_ = -1;
};

// A left-handed perspective projection to clip depth -1 to 1; `fieldOfView` in degrees, vertical.
glm::mat4 PerspectiveMatrix(float fieldOfView, float aspect, float nearClipPlane, float farClipPlane);

}  // namespace engine
