/*
 * Keeps a ring of captured pictures: first_ is the oldest, count_ says how many are filled, and
 * positions wrap round the end. Each frame takes a slot and captures the RenderWorld into it, once
 * Start has allocated the ring.
 */
#include "engine/render/DrawHistory.h"

#include <cmath>

#include "engine/render/RenderWorld.h"

namespace engine {

void DrawHistory::Start(const Limits& limits) {
  if (frames_.empty()) {
    limits_ = limits;
    // 3 s at 30 a second gives 92: the newest may still be open, and the other 91 span 90 gaps,
    // the full 3 s.
    const size_t slots =
        static_cast<size_t>(std::ceil(limits.seconds * static_cast<float>(limits.samplesPerSecond))) + 2;
    frames_.resize(slots);
    for (DrawList& frame : frames_) frame.Reserve(limits.views, limits.items, limits.particles);
  }
  recording_ = true;
}

void DrawHistory::Start() { Start(Limits()); }

void DrawHistory::Forget() {
  first_ = 0;
  count_ = 0;
}

DrawList& DrawHistory::NextSlot() {
  // The small allowance keeps rounding from merging frames that come exactly at the sample rate.
  const double gap = 1.0 / limits_.samplesPerSecond - 1e-6;
  // The newest picture stays open, taking each new frame, until it is a sample after the one before.
  if (count_ >= 2 && at(count_ - 1).time - at(count_ - 2).time < gap) return Slot(count_ - 1);
  if (count_ == frames_.size()) {
    first_ = (first_ + 1) % frames_.size();
    --count_;
  }
  ++count_;
  return Slot(count_ - 1);
}

void DrawHistory::OnBeforeRender() {
  if (!recording_ || frames_.empty()) return;
  const RenderWorld* world = scene_.FindSystem<RenderWorld>();
  if (!world) return;
  NextSlot().Capture(*world, scene_.time.time);
}

}  // namespace engine
