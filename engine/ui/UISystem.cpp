#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

template <class Handler>
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.components())
    if (c->isLiveAndEnabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

// The hit object or its nearest ancestor with a live handler of that kind.
template <class Handler>
Ref<SceneObject> FindReceiver(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent())
    if (HasHandler<Handler>(*o)) return o->ref();
  return {};
}

// Calls every live handler on the object. Indices, and fresh checks before each call,
// because a handler may add components, switch its own object off or even destroy it.
template <class Handler, class Call>
void Send(const Ref<SceneObject>& target, Call call) {
  if (!target) return;
  const size_t count = target->components().size();
  for (size_t i = 0; target && i < count && i < target->components().size(); ++i) {
    Component* c = target->components()[i].get();
    if (!c->isLiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<Handler*>(c)) call(*h);
  }
}

}  // namespace

UISystem::UISystem(Scene& scene) : input_(scene.System<Input>()) {}

void UISystem::Register(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  canvases_.push_back(&canvas);
  SortCanvases();
}

// A canvas goes live as it is made, before its maker sets its sorting order: the orders are
// read again every frame. An insertion sort: stable, so equal orders keep going-live order,
// and it allocates nothing.
void UISystem::SortCanvases() {
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    size_t j = i;
    for (; j > 0 && canvases_[j - 1]->drawOrder > c->drawOrder; --j) canvases_[j] = canvases_[j - 1];
    canvases_[j] = c;
  }
}

void UISystem::Unregister(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

SceneObject* UISystem::Raycast(glm::vec2 screenPoint) const {
  for (size_t i = canvases_.size(); i-- > 0;) {
    if (!canvases_[i]->enabled) continue;  // a disabled canvas is neither drawn nor hit
    bool drawn = false;
    if (SceneObject* hit = canvases_[i]->Raycast(screenPoint, &drawn)) return hit;
    if (drawn) return nullptr;  // covered: nothing below is seen there
  }
  return nullptr;
}

void UISystem::OnFrameBegin() {
  SortCanvases();
  const glm::vec2 position = input_.pointerPosition();
  const bool held = input_.GetPointer();
  if (input_.GetPointerDown()) {
    if (press_.open) End(position);  // the earlier press was released within this frame
    Begin(position);
  } else if (press_.open && held && position != press_.lastPosition) {
    Drag(position);
  }
  if (press_.open && !held) End(position);
  if (!held) hovered_.reset();
}

PointerEvent UISystem::MakeEvent(glm::vec2 position, SceneObject* hit) const {
  return {position, press_.pressPosition, position - press_.lastPosition, hit};
}

void UISystem::Begin(glm::vec2 position) {
  SceneObject* hit = Raycast(position);
  hovered_ = hit ? hit->ref() : Ref<SceneObject>();
  press_.open = true;
  press_.pressPosition = position;
  press_.lastPosition = position;
  press_.down = FindReceiver<IPressDown>(hit);
  press_.drag = FindReceiver<IPressDrag>(hit);
  press_.up = FindReceiver<IPressUp>(hit);
  const PointerEvent event = MakeEvent(position, hit);
  Send<IPressDown>(press_.down, [&](IPressDown& h) { h.OnPressDown(event); });
}

void UISystem::Drag(glm::vec2 position) {
  SceneObject* hit = Raycast(position);
  hovered_ = hit ? hit->ref() : Ref<SceneObject>();
  const PointerEvent event = MakeEvent(position, hit);
  press_.lastPosition = position;
  Send<IPressDrag>(press_.drag, [&](IPressDrag& h) { h.OnPressDrag(event); });
}

void UISystem::End(glm::vec2 position) {
  SceneObject* hit = Raycast(position);
  hovered_ = hit ? hit->ref() : Ref<SceneObject>();
  const PointerEvent event = MakeEvent(position, hit);
  // Closed before the call, so a handler that starts anything new sees no open press.
  Press ended = press_;
  press_ = {};
  Send<IPressUp>(ended.up, [&](IPressUp& h) { h.OnPressUp(event); });
}

}  // namespace engine
