#include "engine/scene/UpdateList.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Component.h"

namespace engine {

void UpdateList::Add(Component& c) {
  c.updateIndex_ = static_cast<int>(live_.size());
  live_.push_back(&c);
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStart_.push_back(&c);
  }
}

void UpdateList::Remove(Component& c) {
  if (c.updateIndex_ >= 0) {
    live_[static_cast<size_t>(c.updateIndex_)] = nullptr;
    c.updateIndex_ = -1;
    ++holes_;
  }
  if (c.pendingStart_) {
    c.pendingStart_ = false;
    std::replace(pendingStart_.begin(), pendingStart_.end(), &c, static_cast<Component*>(nullptr));
    std::replace(startBatch_.begin(), startBatch_.end(), &c, static_cast<Component*>(nullptr));
  }
  // Holes are compacted at most once a frame, before a walk: removing many components
  // at once (a pool despawn, a screen closing) then costs one pass, not one per removal.
}

void UpdateList::RunStarts() {
  // Components that go live while these Starts run get theirs in the next frame.
  std::swap(startBatch_, pendingStart_);
  pendingStart_.clear();
  for (size_t i = 0; i < startBatch_.size(); ++i) {
    Component* c = std::exchange(startBatch_[i], nullptr);
    if (!c) continue;
    c->pendingStart_ = false;
    c->started_ = true;
    c->Start();
  }
  startBatch_.clear();
}

template <class Fn>
void UpdateList::Walk(Fn&& call) {
  if (walking_ == 0) Compact();
  ++walking_;
  const size_t count = live_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = live_[i];
    if (c && c->started_ && c->enabled) call(*c);
  }
  --walking_;
}

void UpdateList::RunUpdates() {
  Walk([](Component& c) {
    if (!c.noUpdate_) c.Update();
  });
}

void UpdateList::RunLateUpdates() {
  Walk([](Component& c) {
    if (!c.noLateUpdate_) c.LateUpdate();
  });
}

void UpdateList::Compact() {
  if (holes_ == 0) return;
  size_t kept = 0;
  for (Component* c : live_) {
    if (!c) continue;
    c->updateIndex_ = static_cast<int>(kept);
    live_[kept++] = c;
  }
  live_.resize(kept);
  holes_ = 0;
}

}  // namespace engine
