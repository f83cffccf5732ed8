#pragma once
#include <cstdint>

#include "engine/time/FrameTimes.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlRunner.h"

namespace platform {

// What a windowed run's frames cost: the time each took from its start to the end of
// its swap (the pacing wait left out, so it is the work, not the frame rate), and the
// fill of each pass, worked out after each frame (outside its time). Attach it before the run.
class FrameMeter {
public:
  // Frames up to `skip` (the boot, the shaders' first compile) are not counted.
  void Attach(SdlRunner& runner, int64_t skip = 0);
  void Add(const SdlRunner::FrameTiming& timing, const GlRenderer::Overdraw& overdraw);

  const engine::FrameTimes& times() const { return times_; }
  // Means over the counted frames, in screens.
  GlRenderer::Overdraw meanOverdraw() const;
  double worstOverdraw() const { return worstOverdraw_; }  // the largest total of one frame

private:
  engine::FrameTimes times_;
  GlRenderer::Overdraw sum_;
  double worstOverdraw_ = 0;
};

}  // namespace platform
