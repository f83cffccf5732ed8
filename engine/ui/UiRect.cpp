/*
 * Works out a UI rectangle's size, position and scale by walking up the chain of parent rectangles
 * on each call. Nothing is cached, so a changed anchor or canvas size shows in the next query.
 * Points go outwards from local space to canvas units, then to pixels by the canvas scale factor;
 * hit tests run the same steps backwards. The object carrying the Canvas ends the conversion.
 */
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiRect& UiRect::Of(SceneObject& object) {
  if (auto* existing = object.Find<UiRect>()) return *existing;
  return *object.Add<UiRect>();
}

UiRect* UiRect::parentRect() const {
  SceneObject* parent = object().parent();
  return parent ? parent->Find<UiRect>() : nullptr;
}

Canvas* UiRect::canvas() const {
  const UiRect* root = this;
  while (UiRect* up = root->parentRect()) root = up;
  return root->Find<Canvas>();
}

bool UiRect::IsCanvasRoot() const { return Find<Canvas>() != nullptr; }

Rect UiRect::ParentArea() const {
  if (UiRect* parent = parentRect()) return parent->rect();
  return {};
}

Rect UiRect::rect() const {
  glm::vec2 size;
  if (const Canvas* c = Find<Canvas>()) {
    size = c->size();
  } else {
    // With a parent 200 wide, anchors at 0.25 and 0.75 and sizeOverAnchors 10, the width is 200 *
    // 0.5 + 10 = 110.
    size = ParentArea().size() * (anchorMax - anchorMin) + sizeOverAnchors;
  }
  const glm::vec2 min = -pivot * size;
  return {min, min + size};
}

glm::vec2 UiRect::localPosition() const {
  if (IsCanvasRoot()) return -rect().min;  // the canvas' lower left corner is the canvas origin
  const Rect area = ParentArea();
  // In a 200 wide parent with a centred pivot, area.min.x is -100; both anchors at 1 give a
  // reference of 100, and an offset of -10 puts the pivot at 90.
  const glm::vec2 reference = area.min + area.size() * glm::mix(anchorMin, anchorMax, pivot);
  return reference + anchorOffset;
}

void UiRect::SetLocalPosition(glm::vec2 position) {
  if (IsCanvasRoot()) return;  // the screen places the canvas
  // The position moves one for one with anchorOffset, so adding the difference lands exactly on
  // the target and leaves the anchors alone.
  anchorOffset += position - localPosition();
}

glm::vec2 UiRect::localScale() const {
  if (IsCanvasRoot()) return {1.0f, 1.0f};  // the canvas scale comes from the screen
  const glm::vec3& s = object().transform.localScale;
  return {s.x, s.y};
}

glm::vec2 UiRect::LocalToCanvas(glm::vec2 local) const {
  glm::vec2 p = local;
  for (const UiRect* rt = this; rt; rt = rt->parentRect()) {
    p = rt->localPosition() + rt->localScale() * p;
    if (rt->IsCanvasRoot()) break;
  }
  return p;
}

bool UiRect::CanvasToLocal(glm::vec2 canvasPoint, glm::vec2& local) const {
  glm::vec2 inParent = canvasPoint;
  // The recursion undoes the outermost rectangle first, and `local` is written only once every
  // scale up the chain has proved non-zero.
  if (!IsCanvasRoot()) {
    if (UiRect* parent = parentRect())
      if (!parent->CanvasToLocal(canvasPoint, inParent)) return false;
  }
  const glm::vec2 scale = localScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  local = (inParent - localPosition()) / scale;
  return true;
}

Rect UiRect::canvasRect() const {
  const Rect r = rect();
  const glm::vec2 a = LocalToCanvas(r.min);
  const glm::vec2 b = LocalToCanvas(r.max);
  return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the corners
}

float UiRect::PixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

Rect UiRect::screenRect() const {
  const Rect r = canvasRect();
  const float k = PixelsPerUnit();
  return {r.min * k, r.max * k};
}

bool UiRect::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
  const float k = PixelsPerUnit();
  // Written as a negated comparison so that a NaN factor is refused along with zero and negative
  // ones.
  if (!(k > 0.0f) || !std::isfinite(k)) return false;
  return CanvasToLocal(screenPoint / k, local);
}

bool UiRect::Contains(glm::vec2 screenPoint) const {
  glm::vec2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

SceneObject* CreateUIObject(SceneObject& parent, std::string name) {
  SceneObject* object = parent.AddChild(std::move(name));
  UiRect::Of(*object);
  return object;
}

}  // namespace engine
