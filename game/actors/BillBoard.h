#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace game {

class Arena;

// Keeps its object turned with the game camera, upright: it follows the camera's heading
// and roll but never its pitch, so a label reads the same from the tilted play view.
class BillBoard : public engine::Component {
public:
  Arena* arena = nullptr;        // taken before the first frame
  glm::vec3 rotationTemp{0.0f};  // Euler angles (degrees) last applied

  void Start() override;
  void Update() override;
};

}  // namespace game
