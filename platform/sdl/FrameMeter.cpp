/*
 * Hooks into a runner's frame callback and adds up frame times and overdraw, keeping sums from
 * which the mean is divided out only when asked.
 */
#include "platform/sdl/FrameMeter.h"

#include <algorithm>

namespace platform {

void FrameMeter::Attach(SdlRunner& runner, int64_t skip) {
  // Captures the meter and the runner by reference, so both must outlive the callback.
  runner.onFrame = [this, &runner, skip](const SdlRunner::FrameTiming& t) {
    if (t.frame > skip) Add(t, runner.renderer()->MeasureOverdraw());
  };
}

void FrameMeter::Add(const SdlRunner::FrameTiming& timing, const GlRenderer::Overdraw& overdraw) {
  times_.Add(timing.update + timing.render + timing.present);
  sum_.world += overdraw.world;
  sum_.particles += overdraw.particles;
  sum_.ui += overdraw.ui;
  worstOverdraw_ = std::max(worstOverdraw_, overdraw.total());
}

GlRenderer::Overdraw FrameMeter::meanOverdraw() const {
  // With no frame counted the divisor is 1, giving zeros instead of 0/0.
  const auto n = static_cast<double>(std::max<int64_t>(times_.count(), 1));
  return {sum_.world / n, sum_.particles / n, sum_.ui / n};
}

}  // namespace platform
