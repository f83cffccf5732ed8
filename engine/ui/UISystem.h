#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Canvas;
class Input;

// Delivers the primary pointer to the UI, in the input phase of every frame: after Input
// has polled (the constructor makes sure Input runs first) and before any per-frame call,
// so a click's listeners run before the Update of the frame in which the finger lifted.
//
// Per frame, from Input's pointer state:
//   pressed this frame      -> a press still open from before ends first (up), then the
//                              topmost raycast target under the pointer is found and a down
//                              goes to it or to its nearest ancestor with a down handler;
//                              the drag and up receivers are chosen the same way, now
//   held, pointer moved     -> drag to the drag receiver of the open press
//   released (or not held)  -> up to the up receiver of the open press
// Receivers are kept as weak handles; a destroyed one is skipped, and only live, enabled
// components are called. There is no drag threshold: the first move is a drag.
class UISystem : public SceneSystem {
public:
  explicit UISystem(Scene& scene);

  void OnFrameBegin() override;

  // The topmost raycast target under a screen point (pixels, y from the bottom), or nullptr.
  // A canvas that draws anything at the point hides the canvases below it: a tap there
  // never reaches a widget that the player cannot see.
  SceneObject* Raycast(glm::vec2 screenPoint) const;
  // What the pointer was over in this frame's dispatch; empty while it is not held.
  SceneObject* hovered() const { return hovered_.get(); }
  bool IsPointerOverUI() const { return hovered() != nullptr; }
  // The object that took the open press's down, if any.
  SceneObject* pressTarget() const { return press_.open ? press_.down.get() : nullptr; }

  // Live canvases in drawing order (back to front): by drawOrder as of this frame's
  // start, then by when they went live.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

private:
  struct Press {
    bool open = false;
    Ref<SceneObject> down;
    Ref<SceneObject> drag;
    Ref<SceneObject> up;
    glm::vec2 pressPosition{0.0f};
    glm::vec2 lastPosition{0.0f};
  };

  void Begin(glm::vec2 position);
  void Drag(glm::vec2 position);
  void End(glm::vec2 position);
  PointerEvent MakeEvent(glm::vec2 position, SceneObject* hit) const;
  void SortCanvases();

  Input& input_;
  std::vector<Canvas*> canvases_;
  Press press_;
  Ref<SceneObject> hovered_;
};

}  // namespace engine
