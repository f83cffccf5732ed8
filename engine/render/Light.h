#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace engine {

// The scene's directional light, shining along its object's forward (+z). One light
// counts: the first live one. Without a light, surfaces show their base colour unlit.
class Light : public Component {
public:
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.45f, 0.50f, 0.58f};  // added to every surface, lit or in shade

  glm::vec3 direction() const;  // world, unit length

  void OnWake() override;
  void OnSleep() override;
  ~Light() override;

private:
  friend class RenderWorld;
  int worldIndex_ = -1;
};

}  // namespace engine
