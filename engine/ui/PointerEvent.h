#pragma once
#include <glm/vec2.hpp>

namespace engine {

class SceneObject;

// One pointer event as the UI delivers it. Positions are pixels, y from the bottom.
struct PointerEvent {
  glm::vec2 position{0.0f};       // where the pointer is now
  glm::vec2 pressPosition{0.0f};  // where this press went down
  glm::vec2 delta{0.0f};          // moved since the previous event of this press
  SceneObject* hit = nullptr;     // topmost raycast target under `position`; valid during the call only
};

// Handler interfaces a component implements to receive pointer events. The down goes to
// the topmost raycast target under the pointer, or its nearest ancestor with a handler;
// the drags and the up of that press go to the objects chosen at the down, wherever the
// pointer has gone since.
class IPressDown {
public:
  virtual ~IPressDown() = default;
  virtual void OnPressDown(const PointerEvent& event) = 0;
};

class IPressDrag {
public:
  virtual ~IPressDrag() = default;
  virtual void OnPressDrag(const PointerEvent& event) = 0;
};

class IPressUp {
public:
  virtual ~IPressUp() = default;
  virtual void OnPressUp(const PointerEvent& event) = 0;
};

}  // namespace engine
