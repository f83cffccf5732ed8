#include "engine/scene/UpdateList.h"

#include <algorithm>
#include <utility>

#include "engine/scene/Component.h"

namespace engine {

void UpdateList::Add(Component& c) {
  // A component already seen to keep an empty call is not listed for it again.
  if (!c.noUpdate_) {
    c.updateIndex_ = static_cast<int>(updates_.list.size());
    updates_.list.push_back(&c);
  }
  if (!c.noAfterUpdate_) {
    c.afterUpdateIndex_ = static_cast<int>(afterUpdates_.list.size());
    afterUpdates_.list.push_back(&c);
  }
  if (!c.started_ && !c.pendingStart_) {
    c.pendingStart_ = true;
    pendingStart_.push_back(&c);
  }
}

void UpdateList::Drop(Pass& pass, Component& c, int Component::*index) {
  if (c.*index < 0) return;
  pass.list[static_cast<size_t>(c.*index)] = nullptr;
  c.*index = -1;
  ++pass.holes;
}

void UpdateList::Remove(Component& c) {
  Drop(updates_, c, &Component::updateIndex_);
  Drop(afterUpdates_, c, &Component::afterUpdateIndex_);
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

template <class Call>
void UpdateList::Walk(Pass& pass, int Component::*index, bool Component::*empty, Call call) {
  if (pass.walking == 0) Compact(pass, index);
  ++pass.walking;
  const size_t count = pass.list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = pass.list[i];
    if (!c || !c->started_ || !c->enabled) continue;
    call(*c);
    // One that went dead in its own call has left its place, and may be destroyed already:
    // only one still in place is asked whether it kept the empty call.
    if (pass.list[i] == c && c->*empty) Drop(pass, *c, index);
  }
  --pass.walking;
}

// The empty call marks the component, which then leaves that call's list.
void UpdateList::RunUpdates() {
  Walk(updates_, &Component::updateIndex_, &Component::noUpdate_, [](Component& c) { c.Update(); });
}

void UpdateList::RunAfterUpdates() {
  Walk(afterUpdates_, &Component::afterUpdateIndex_, &Component::noAfterUpdate_, [](Component& c) { c.AfterUpdate(); });
}

void UpdateList::Compact(Pass& pass, int Component::*index) {
  if (pass.holes == 0) return;
  size_t kept = 0;
  for (Component* c : pass.list) {
    if (!c) continue;
    c->*index = static_cast<int>(kept);
    pass.list[kept++] = c;
  }
  pass.list.resize(kept);
  pass.holes = 0;
}

}  // namespace engine
