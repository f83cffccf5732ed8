#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A widget's listener list (a button's click, a toggle's or slider's change).
// A listener may add listeners or remove them all while the event runs: the list is never
// reallocated or cleared under a running listener. Listeners added during a call are
// first called by the next one; after ClearListeners no further listener of the
// current call runs.
template <class... Args>
class UIEvent {
public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { (depth_ > 0 ? added_ : listeners_).push_back(std::move(listener)); }

  void ClearListeners() {
    added_.clear();
    if (depth_ > 0)
      cleared_ = true;
    else
      listeners_.clear();
  }

  void Invoke(Args... args) {
    ++depth_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count && !cleared_; ++i) listeners_[i](args...);
    if (--depth_ == 0) Settle();
  }

  size_t listenerCount() const { return (cleared_ ? 0 : listeners_.size()) + added_.size(); }

private:
  void Settle() {
    if (cleared_) {
      listeners_.clear();
      cleared_ = false;
    }
    for (auto& l : added_) listeners_.push_back(std::move(l));
    added_.clear();
  }

  std::vector<Listener> listeners_;
  std::vector<Listener> added_;
  int depth_ = 0;
  bool cleared_ = false;
};

}  // namespace engine
