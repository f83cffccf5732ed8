/*
 * Keeps one widget focused for play without a pointer and moves that focus by command. At the
 * start of a frame it drops a focus that no longer qualifies, lets Settle choose one if keys are
 * in use, then handles submit, next, previous and the four directions. Settle runs again in
 * OnBeforeRender. Gather fills candidates_, a buffer reused by Settle and OnFrameBegin and read by
 * Nearest, so it must run before Nearest.
 */
#include "engine/ui/FocusSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

Rect RectOf(const Widget& s) {
  const auto* rt = s.object().Find<UiRect>();
  return rt ? rt->screenRect() : Rect{};
}

// The hit object is often a child of the widget, such as its label or picture, so the parents are
// climbed until the root is met.
bool Within(const SceneObject* hit, const SceneObject& root) {
  for (const SceneObject* o = hit; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

FocusSystem::FocusSystem(Scene& scene) : input_(scene.System<Input>()), ui_(scene.System<UISystem>()) {}

// Only the object is remembered. The widget is looked up at each call, so the result can be null
// and callers check it.
Widget* FocusSystem::focused() const {
  SceneObject* o = focused_.get();
  return o ? o->Find<Widget>() : nullptr;
}

Rect FocusSystem::focusedRect() const {
  const Widget* s = focused();
  return s ? RectOf(*s) : Rect{};
}

void FocusSystem::Focus(Widget* selectable) { focused_ = selectable ? selectable->object().ref() : Ref<SceneObject>{}; }

bool FocusSystem::keysInUse() const { return input_.lastDevice() != Input::Device::Pointer; }

// A live, takesPresses, navigable widget that the pointer would hit at its centre.
bool FocusSystem::IsCandidate(const Widget& s) const {
  if (!s.isLiveAndEnabled() || !s.takesPresses || !s.navigable) return false;
  const Rect r = RectOf(s);
  // A widget covered at its centre by something else that takes the pointer is refused, which
  // keeps the focus from going behind a popup.
  return r.width() > 0 && r.height() > 0 && Within(ui_.Raycast(r.center()), s.object());
}

std::vector<Widget*> FocusSystem::Candidates() const {
  std::vector<Widget*> found;
  Gather(found);
  return found;
}

void FocusSystem::Gather(std::vector<Widget*>& found) const {
  found.clear();
  for (const Canvas* canvas : ui_.canvases()) {
    if (!canvas->enabled) continue;
    canvas->ForEachInDrawOrder([&](SceneObject& o) {
      for (const auto& c : o.components()) {
        auto* s = dynamic_cast<Widget*>(c.get());
        if (s && IsCandidate(*s)) found.push_back(s);
      }
    });
  }
  // Reading order; rows within a few pixels count as one row.
  std::stable_sort(found.begin(), found.end(), [](Widget* a, Widget* b) {
    const glm::vec2 p = RectOf(*a).center(), q = RectOf(*b).center();
    // Screen y grows upwards, so the higher centre comes first. Centres (300, 802) and (100, 800)
    // are 2 apart in height and count as one row, so the one at x 100 leads.
    if (std::abs(p.y - q.y) > 4.0f) return p.y > q.y;
    return p.x < q.x;
  });
}

void FocusSystem::Settle() {
  if (const Widget* current = focused(); current && !IsCandidate(*current)) Focus(nullptr);
  // While the pointer is the last device used, a valid focus stays but no new one is given.
  if (focused() || !keysInUse()) return;
  Gather(candidates_);
  if (candidates_.empty()) return;
  auto preferred = std::find_if(candidates_.begin(), candidates_.end(), [](Widget* s) { return s->preferredFocus; });
  Focus(preferred != candidates_.end() ? *preferred : candidates_.front());
}

// The candidate ahead in `direction` whose centre is closest, sideways distance counting
// double so that a straight neighbour beats a nearer diagonal one.
Widget* FocusSystem::Nearest(glm::vec2 direction) const {
  const Widget* from = focused();
  const glm::vec2 origin = RectOf(*from).center();
  Widget* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Widget* s : candidates_) {
    if (s == from) continue;
    const glm::vec2 d = RectOf(*s).center() - origin;
    // With a unit direction this is the distance along it, and side is the distance across. Going
    // right, a widget at offset (100, 0) scores 100 and one at (60, 40) scores 60 + 80 = 140, so
    // the straight one wins.
    const float ahead = d.x * direction.x + d.y * direction.y;
    if (ahead <= 1.0f) continue;
    const float side = std::abs(d.x * direction.y - d.y * direction.x);
    const float score = ahead + 2.0f * side;
    if (score < bestScore) bestScore = score, best = s;
  }
  return best;
}

void FocusSystem::OnBeforeRender() { Settle(); }

void FocusSystem::OnFrameBegin() {
  using C = Input::Command;
  const bool keysWereInUse = std::exchange(keysWereInUse_, keysInUse());
  // Dropped before hadFocus is read: Settle could otherwise replace the lost focus at once, and
  // this frame's key would act on a widget the player has not yet seen focused.
  if (const Widget* gone = focused(); gone && !IsCandidate(*gone)) Focus(nullptr);
  const bool hadFocus = focused() != nullptr;
  Settle();
  Widget* current = focused();
  // On a screen without a focus the first key only shows where it now is.
  if (!current || !hadFocus || !input_.AnyNavigationDown()) return;
  if (input_.GetCommandDown(C::Submit)) {
    if (keysWereInUse) current->Submit();  // not a press the player could not see coming
    return;
  }
  Gather(candidates_);
  const auto at = std::find(candidates_.begin(), candidates_.end(), current) - candidates_.begin();
  const auto n = static_cast<std::ptrdiff_t>(candidates_.size());
  if (input_.GetCommandDown(C::Next)) Focus(candidates_[static_cast<size_t>((at + 1) % n)]);
  // Adding n keeps the index from going negative: with three candidates, previous from 0 gives (0
  // + 3 - 1) % 3 = 2.
  if (input_.GetCommandDown(C::Previous)) Focus(candidates_[static_cast<size_t>((at + n - 1) % n)]);
  const struct {
    C command;
    glm::vec2 direction;
  } moves[] = {{C::Up, {0, 1}}, {C::Down, {0, -1}}, {C::Left, {-1, 0}}, {C::Right, {1, 0}}};
  for (const auto& m : moves) {
    if (!input_.GetCommandDown(m.command)) continue;
    // The focused widget is offered the move first and keeps the focus if it uses it. The focus is
    // read again for each direction, so two keys in one frame move on from one another.
    if (Widget* now = focused(); now && now->Move(m.direction)) continue;
    if (Widget* next = Nearest(m.direction)) Focus(next);
  }
}

}  // namespace engine
