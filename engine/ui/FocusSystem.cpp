/*
 * Moves the focus between widgets by navigation commands. On a frame with such a command,
 * OnFrameBegin gathers the usable widgets afresh, ignores a focus that is no longer among them,
 * and then submits, steps through them in reading order or moves in a direction. The focus is kept
 * as a reference to the scene object, and focused() looks its Selectable up on each call. A
 * pointer press hides the ring, and the next navigation command shows it again if there is a
 * widget to focus.
 */
#include "engine/ui/FocusSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

Rect RectOf(const Selectable& s) {
  const auto* rt = s.object().GetComponent<RectTransform>();
  return rt ? rt->screenRect() : Rect{};
}

bool Within(const SceneObject* hit, const SceneObject& root) {
  // Climbs from the hit object to the top of its tree, so a hit on a widget's child, such as its
  // label, counts as a hit on the widget.
  for (const SceneObject* o = hit; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

}  // namespace

FocusSystem::FocusSystem(Scene& scene) : input_(scene.System<Input>()), ui_(scene.System<UISystem>()) {}

Selectable* FocusSystem::focused() const {
  SceneObject* o = focused_.get();
  return o ? o->GetComponent<Selectable>() : nullptr;
}

Rect FocusSystem::focusedRect() const {
  const Selectable* s = focused();
  return s ? RectOf(*s) : Rect{};
}

void FocusSystem::Focus(Selectable* selectable) {
  focused_ = selectable ? selectable->object().ref() : Ref<SceneObject>{};
}

std::vector<Selectable*> FocusSystem::Candidates() const {
  std::vector<Selectable*> found;
  for (const Canvas* canvas : ui_.canvases()) {
    if (!canvas->enabled) continue;
    canvas->ForEachInDrawOrder([&](SceneObject& o) {
      for (const auto& c : o.components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (!s || !s->isActiveAndEnabled() || !s->interactable || !s->navigable) continue;
        const Rect r = RectOf(*s);
        // The raycast at the centre leaves out a widget when something outside its own subtree is
        // hit there, for example a panel drawn over it.
        if (r.width() > 0 && r.height() > 0 && Within(ui_.Raycast(r.center()), o)) found.push_back(s);
      }
    });
  }
  // Reading order; rows within a few pixels count as one row.
  std::stable_sort(found.begin(), found.end(), [](Selectable* a, Selectable* b) {
    const glm::vec2 p = RectOf(*a).center(), q = RectOf(*b).center();
    if (std::abs(p.y - q.y) > 4.0f) return p.y > q.y;
    return p.x < q.x;
  });
  return found;
}

// The candidate ahead in `direction` whose centre is closest, sideways distance counting
// double so that a straight neighbour beats a nearer diagonal one.
Selectable* FocusSystem::Nearest(const std::vector<Selectable*>& candidates, glm::vec2 direction) const {
  const Selectable* from = focused();
  const glm::vec2 origin = RectOf(*from).center();
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : candidates) {
    if (s == from) continue;
    const glm::vec2 d = RectOf(*s).center() - origin;
    const float ahead = d.x * direction.x + d.y * direction.y;
    // Skips widgets behind the focus or level with it; a centre must lie more than one pixel
    // ahead.
    if (ahead <= 1.0f) continue;
    const float side = std::abs(d.x * direction.y - d.y * direction.x);
    // Moving up, a widget at offset (0, 100) scores 100, while one at (40, 60) scores 60 + 2 * 40
    // = 140 and loses although it is nearer.
    const float score = ahead + 2.0f * side;
    if (score < bestScore) bestScore = score, best = s;
  }
  return best;
}

void FocusSystem::OnFrameBegin() {
  using C = Input::Command;
  if (input_.GetPointerDown()) ringVisible_ = false;
  if (!input_.AnyNavigationDown()) return;
  const std::vector<Selectable*> candidates = Candidates();
  Selectable* current = focused();
  // A focused widget that was disabled, covered or made non-interactable counts as no focus, so
  // the code below picks a new one.
  if (current && std::find(candidates.begin(), candidates.end(), current) == candidates.end()) current = nullptr;
  if (candidates.empty()) {
    Focus(nullptr);
    return;
  }
  const bool wasVisible = ringVisible_;
  ringVisible_ = true;
  if (!current) {
    // The first key only shows where the focus is: on the screen's main button if it has one.
    auto preferred =
        std::find_if(candidates.begin(), candidates.end(), [](Selectable* s) { return s->preferredFocus; });
    Focus(preferred != candidates.end() ? *preferred : candidates.front());
    return;
  }
  if (input_.GetCommandDown(C::Submit)) {
    // While the ring was hidden, Submit only brings it back, so a player does not trigger a button
    // they could not see was focused.
    if (wasVisible) current->Submit();
    return;
  }
  const auto at = std::find(candidates.begin(), candidates.end(), current) - candidates.begin();
  const auto n = static_cast<std::ptrdiff_t>(candidates.size());
  if (input_.GetCommandDown(C::Next)) Focus(candidates[static_cast<size_t>((at + 1) % n)]);
  // Adding n keeps the index from going negative: with 3 candidates, going back from 0 gives (0 +
  // 3 - 1) % 3 = 2, the last one.
  if (input_.GetCommandDown(C::Previous)) Focus(candidates[static_cast<size_t>((at + n - 1) % n)]);
  const struct {
    C command;
    glm::vec2 direction;
  } moves[] = {{C::Up, {0, 1}}, {C::Down, {0, -1}}, {C::Left, {-1, 0}}, {C::Right, {1, 0}}};
  for (const auto& m : moves) {
    if (!input_.GetCommandDown(m.command)) continue;
    // The focused widget gets the move first, and the focus stays put if it returns true. It is
    // looked up again because an earlier command in this frame may have moved the focus.
    if (Selectable* now = focused(); now && now->Move(m.direction)) continue;
    if (Selectable* next = Nearest(candidates, m.direction)) Focus(next);
  }
}

}  // namespace engine
