#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Component;

// The live components, in the order they went live, for the per-frame calls.
// Components that go live during a pass are called from the next pass on; one that goes
// dead during a pass leaves a hole that is compacted away after the pass.
class UpdateList {
public:
  void Add(Component& c);
  void Remove(Component& c);

  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();

  size_t size() const { return live_.size() - holes_; }

private:
  template <class Fn>
  void Walk(Fn&& call);
  void Compact();

  std::vector<Component*> live_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;
  size_t holes_ = 0;
  int walking_ = 0;
};

}  // namespace engine
