#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The live components, in the order they went live, for the per-frame calls.
// Components that go live during a pass are called from the next pass on; one that goes
// dead during a pass leaves a hole that is compacted away after the pass. Each call has a
// list of its own, and a component seen to keep the empty one leaves that list, so a pass
// walks only the components that do something in it.
class UpdateList {
public:
  void Add(Component& c);
  void Remove(Component& c);

  void RunStarts();
  void RunUpdates();
  void RunAfterUpdates();

private:
  // The components of one per-frame call; a component's place in it is kept in the
  // component (the member named by `index`).
  struct Pass {
    std::vector<Component*> list;
    size_t holes = 0;
    int walking = 0;
  };
  template <class Call>
  void Walk(Pass& pass, int Component::*index, bool Component::*empty, Call call);
  static void Drop(Pass& pass, Component& c, int Component::*index);
  static void Compact(Pass& pass, int Component::*index);

  Pass updates_;
  Pass afterUpdates_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
};

}  // namespace engine
