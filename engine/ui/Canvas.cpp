#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/app/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

glm::vec2 Canvas::screenSize() const { return scene().System<Input>().screenSize; }

float Canvas::scaleFactor() const {
  const glm::vec2 screen = screenSize();
  if (!(screen.x > 0.0f && screen.y > 0.0f) || !(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
    return 0.0f;
  const glm::vec2 ratio = screen / referenceResolution;
  if (scaleMode == ScaleMode::Expand) return std::min(ratio.x, ratio.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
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

void Canvas::Awake() { RectTransform::Of(object()); }

void Canvas::OnEnable() { scene().System<UISystem>().Register(*this); }

void Canvas::OnDisable() {
  if (auto* ui = scene().FindSystem<UISystem>()) ui->Unregister(*this);
}

void Canvas::OnDestroy() {
  // Images still listed were moved out of this tree: they are listed elsewhere now.
  std::vector<Image*> left;
  left.swap(targets_);
  auto* ui = scene().FindSystem<UISystem>();
  for (Image* image : left) {
    image->canvas_ = nullptr;
    if (ui) ui->AddImage(*image);
  }
}

Canvas* Canvas::Of(SceneObject& o) {
  for (SceneObject* at = &o; at; at = at->parent())
    if (auto* canvas = at->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

namespace {
size_t DepthOf(const SceneObject* o) {
  size_t depth = 0;
  for (; o->parent(); o = o->parent()) ++depth;
  return depth;
}

size_t SiblingIndexOf(const SceneObject& o) {
  const SceneObject* parent = o.parent();
  for (size_t i = 0; i < parent->childCount(); ++i)
    if (parent->Child(i) == &o) return i;
  return 0;
}
}  // namespace

// Drawing order is the tree's pre-order: a parent before its children, siblings in order.
bool Canvas::DrawsBefore(const SceneObject& a, const SceneObject& b) {
  const SceneObject* x = &a;
  const SceneObject* y = &b;
  size_t dx = DepthOf(x), dy = DepthOf(y);
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return DepthOf(&a) < DepthOf(&b);  // one holds the other: the holder first
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  if (!x->parent()) return false;  // different trees: no order (canvases do not share one)
  return SiblingIndexOf(*x) < SiblingIndexOf(*y);
}

void Canvas::AddTarget(Image& image) {
  image.canvas_ = this;
  targets_.push_back(&image);
  unsorted_ = true;
}

void Canvas::RemoveTarget(Image& image) {
  image.canvas_ = nullptr;
  targets_.erase(std::remove(targets_.begin(), targets_.end(), &image), targets_.end());
}

void Canvas::Refresh(UISystem& ui) {
  const uint64_t version = scene().hierarchyVersion();
  if (!unsorted_ && sortedAt_ == version) return;
  if (sortedAt_ != version) {
    size_t kept = 0;
    for (Image* image : targets_) {
      if (Of(image->object()) == this) {
        targets_[kept++] = image;
        continue;
      }
      image->canvas_ = nullptr;
      ui.AddImage(*image);  // to its new canvas, or to none
    }
    targets_.resize(kept);
  }
  std::sort(targets_.begin(), targets_.end(),
            [](const Image* a, const Image* b) { return DrawsBefore(a->object(), b->object()); });
  unsorted_ = false;
  sortedAt_ = version;
}

SceneObject* Canvas::Raycast(glm::vec2 screenPoint) {
  // Front to back: the last drawn is asked first.
  for (size_t i = targets_.size(); i-- > 0;) {
    const Image* image = targets_[i];
    if (!image->raycastTarget || !image->enabled) continue;
    SceneObject& o = image->object();
    if (!o.activeInHierarchy()) continue;
    const auto* rt = o.GetComponent<RectTransform>();
    if (!rt || !rt->Contains(screenPoint)) continue;
    // An object's first image alone decides whether it catches the pointer.
    if (o.GetComponent<Image>() != image) continue;
    return &o;
  }
  return nullptr;
}

}  // namespace engine
