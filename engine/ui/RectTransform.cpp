/*
 * Computes UI rectangles on demand from anchors, pivots and scales; nothing is cached, so a
 * changed field shows in the next query. rect() takes its size from the parent's rectangle, and
 * localPosition() places the pivot in the parent's space. LocalToCanvas climbs the parents
 * applying scale and position, CanvasToLocal undoes the same steps from the root down, and the
 * screen functions add the canvas' scale factor on top.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <utility>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
  SceneObject* parent = object().parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
  const RectTransform* root = this;
  while (RectTransform* up = root->parentRect()) root = up;
  return root->GetComponent<Canvas>();
}

bool RectTransform::IsCanvasRoot() const { return GetComponent<Canvas>() != nullptr; }

Rect RectTransform::ParentArea() const {
  if (RectTransform* parent = parentRect()) return parent->rect();
  return {};
}

Rect RectTransform::rect() const {
  glm::vec2 size;
  if (const Canvas* c = GetComponent<Canvas>()) {
    size = c->size();
  } else {
    // A parent 800 wide with anchors 0 to 1 and a sizeDelta of -40 gives a width of 760.
    size = ParentArea().size() * (anchorMax - anchorMin) + sizeDelta;
  }
  // Puts the pivot at the origin: a width of 100 with pivot 0.25 spans -25 to 75.
  const glm::vec2 min = -pivot * size;
  return {min, min + size};
}

glm::vec2 RectTransform::localPosition() const {
  if (IsCanvasRoot()) return -rect().min;  // the canvas' lower left corner is the canvas origin
  const Rect area = ParentArea();
  // In a parent spanning -400 to 400, anchors 0.25 and 0.75 with pivot 0 give -400 + 800 * 0.25 =
  // -200.
  const glm::vec2 reference = area.min + area.size() * glm::mix(anchorMin, anchorMax, pivot);
  return reference + anchoredPosition;
}

void RectTransform::SetLocalPosition(glm::vec2 position) {
  if (IsCanvasRoot()) return;  // the screen places the canvas
  // The reference point does not depend on anchoredPosition, so shifting by the difference lands
  // on the position and leaves the anchors alone.
  anchoredPosition += position - localPosition();
}

glm::vec2 RectTransform::localScale() const {
  if (IsCanvasRoot()) return {1.0f, 1.0f};  // the canvas scale comes from the screen
  const glm::vec3& s = object().transform.localScale;
  return {s.x, s.y};
}

glm::vec2 RectTransform::LocalToCanvas(glm::vec2 local) const {
  glm::vec2 p = local;
  for (const RectTransform* rt = this; rt; rt = rt->parentRect()) {
    // Scale comes before position because it works around the pivot: at scale 2 and position (10,
    // 0), the point (5, 0) becomes (20, 0) in the parent.
    p = rt->localPosition() + rt->localScale() * p;
    if (rt->IsCanvasRoot()) break;
  }
  return p;
}

bool RectTransform::CanvasToLocal(glm::vec2 canvasPoint, glm::vec2& local) const {
  // The parent's answer goes into this temporary, so a failure further up returns before `local`
  // is written.
  glm::vec2 inParent = canvasPoint;
  if (!IsCanvasRoot()) {
    if (RectTransform* parent = parentRect())
      if (!parent->CanvasToLocal(canvasPoint, inParent)) return false;
  }
  const glm::vec2 scale = localScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return false;
  local = (inParent - localPosition()) / scale;
  return true;
}

Rect RectTransform::canvasRect() const {
  const Rect r = rect();
  const glm::vec2 a = LocalToCanvas(r.min);
  const glm::vec2 b = LocalToCanvas(r.max);
  return {glm::min(a, b), glm::max(a, b)};  // a negative scale mirrors the corners
}

float RectTransform::PixelsPerUnit() const {
  const Canvas* c = canvas();
  return c ? c->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const {
  const Rect r = canvasRect();
  const float k = PixelsPerUnit();
  return {r.min * k, r.max * k};
}

bool RectTransform::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& local) const {
  const float k = PixelsPerUnit();
  // The negated comparison also turns away a NaN factor, which `k <= 0` would let through to the
  // division.
  if (!(k > 0.0f) || !std::isfinite(k)) return false;
  return CanvasToLocal(screenPoint / k, local);
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
  glm::vec2 local;
  return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

SceneObject* CreateUIObject(SceneObject& parent, std::string name) {
  SceneObject* object = parent.AddChild(std::move(name));
  RectTransform::Of(*object);
  return object;
}

}  // namespace engine
