/*
 * Converts between pixels and canvas units with one scale factor, and finds the object under a
 * screen point. Raycast keeps a flat list of the tree in drawing order, builds it again when the
 * tree's version changes, and walks it backwards so that the front is asked first.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"

namespace engine {

glm::vec2 Canvas::screenSize() const { return scene().System<Input>().screenSize; }

float Canvas::scaleFactor() const {
  // Written as a negated "greater than" so that NaN is caught too. Callers test for the 0 before
  // dividing by it.
  const glm::vec2 screen = screenSize();
  if (!(screen.x > 0.0f && screen.y > 0.0f) || !(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
    return 0.0f;
  const glm::vec2 ratio = screen / referenceResolution;
  if (scaleMode == ScaleMode::Expand) return std::min(ratio.x, ratio.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where a plain
  // mean would give 1.25.
  return std::exp2(std::log2(ratio.x) * (1.0f - match) + std::log2(ratio.y) * match);
}

glm::vec2 Canvas::size() const {
  const float k = scaleFactor();
  return k > 0.0f ? screenSize() / k : referenceResolution;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixels) const {
  const float k = scaleFactor();
  return k > 0.0f ? pixels / k : glm::vec2(0.0f);
}

void Canvas::ListTargets(SceneObject& o, size_t parent) {
  const Image* image = o.Find<Image>();
  // An index, not a pointer, because the pushes for the children can move the list's storage.
  const size_t at = targets_.size();
  targets_.push_back({&o, image, image ? o.Find<UiRect>() : nullptr, parent});
  for (size_t i = 0; i < o.childCount(); ++i) ListTargets(*o.Child(i), at);
}

SceneObject* Canvas::Raycast(glm::vec2 screenPoint, bool* drawn) {
  if (drawn) *drawn = false;
  const uint64_t version = object().treeVersion();
  if (targetsVersion_ != version) {
    targets_.clear();
    ListTargets(object(), kNoParent);
    targetsVersion_ = version;
  }
  // Front to back: the last drawn is asked first.
  for (size_t i = targets_.size(); i-- > 0;) {
    const Target& t = targets_[i];
    if (!t.object->liveInTree()) {
      // Everything listed from the highest switched-off ancestor up to here is in its
      // subtree, so off as well: carry on before it.
      size_t top = i;
      while (targets_[top].parent != kNoParent && !targets_[targets_[top].parent].object->liveInTree())
        top = targets_[top].parent;
      // With root 0, a switched-off panel 1, row 2 and label 3, starting at 3 climbs to 1, and the
      // loop goes on at 0.
      i = top;
      continue;
    }
    if (!t.image || !t.image->enabled || !t.rect) continue;
    if (t.image->takesPointer && t.rect->Contains(screenPoint)) {
      if (drawn) *drawn = true;  // it hides what is below, drawn or invisible
      return t.object;
    }
    // The search goes on after this, since a target may lie below an image that lets the pointer
    // through.
    if (drawn && !*drawn && t.image->color.a > 0 && t.image->FilledScreenRect().Contains(screenPoint)) *drawn = true;
  }
  return nullptr;
}

void Canvas::OnFirstWake() { UiRect::Of(object()); }

void Canvas::OnWake() { scene().System<UISystem>().Register(*this); }

void Canvas::OnSleep() {
  if (auto* ui = scene().FindSystem<UISystem>()) ui->Unregister(*this);
}

}  // namespace engine
