#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class SceneObject;

// Where a UI object sits: a rectangle laid out inside the rectangle of its parent object.
//
// Units are canvas units (see Canvas). Each rectangle has a local space whose origin is its
// pivot. The anchors are fractions of the parent's rectangle; the anchor reference point is
// the anchors interpolated by the pivot, and `anchorOffset` is the pivot's offset from
// it. The size is the anchors' span of the parent plus `sizeOverAnchors` (so with both anchors
// together, `sizeOverAnchors` is the size). The object's Transform contributes only its
// localScale (x, y), applied around the pivot, so a scale tween pops a widget; rotation and
// the Transform's position are not used by the UI.
//
// The object that carries the Canvas is the root: its rectangle is the whole canvas and its
// own anchors, position and scale are ignored. A rectangle whose parent object has no UiRect and that
// has no Canvas is laid out against an empty parent at the canvas origin, in canvas units.
class UiRect : public Component {
public:
  glm::vec2 anchorMin{0.5f, 0.5f};  // fraction of the parent's rectangle
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};                // fraction of this rectangle
  glm::vec2 sizeOverAnchors{100.0f, 100.0f};  // canvas units added to the anchors' span
  glm::vec2 anchorOffset{0.0f, 0.0f};         // canvas units from the anchor reference point

  // The UiRect of `object`, added when it has none.
  static UiRect& Of(SceneObject& object);

  UiRect* parentRect() const;  // on the parent object, if any
  Canvas* canvas() const;      // on the root of the chain, if any

  // This rectangle in its own local space (origin at the pivot).
  Rect rect() const;
  glm::vec2 size() const { return rect().size(); }
  // The pivot in the parent's local space; setting it moves anchorOffset.
  glm::vec2 localPosition() const;
  void SetLocalPosition(glm::vec2 position);
  glm::vec2 localScale() const;

  glm::vec2 LocalToCanvas(glm::vec2 local) const;
  // False when a zero scale on the chain makes the point impossible to place.
  bool CanvasToLocal(glm::vec2 canvasPoint, glm::vec2& local) const;

  Rect canvasRect() const;  // canvas units
  Rect screenRect() const;  // pixels, y from the bottom

  // Turns a screen point (pixels, y from the bottom) into a point of this rectangle's
  // local space. False, with `local` untouched, when that cannot be done (a zero scale,
  // a zero-size screen).
  bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const;
  bool Contains(glm::vec2 screenPoint) const;

private:
  bool IsCanvasRoot() const;
  Rect ParentArea() const;
  float PixelsPerUnit() const;
};

// A new child of `parent` with a UiRect, for building UI in code and in templates.
SceneObject* CreateUIObject(SceneObject& parent, std::string name);

}  // namespace engine
