/*
 * Gathers a meter's frame times and overdraw, with the caller's first-frame time, into the
 * report's cost record.
 */
#pragma once
#include "app/RunReport.h"
#include "platform/sdl/FrameMeter.h"

// What a window's frames cost, as a run's report carries it.
inline RunReport::FrameCost WindowCost(const platform::FrameMeter& meter, double firstFrameMs) {
  const engine::FrameTimes& times = meter.times();
  const platform::GlRenderer::Overdraw overdraw = meter.meanOverdraw();
  // Values are matched by position, so their order must follow FrameCost's.
  return {times.count(),          times.median(),     times.Percentile(0.95),
          times.Percentile(0.99), times.worst(),      times.slowFrames(),
          overdraw.world,         overdraw.particles, overdraw.ui,
          meter.worstOverdraw(),  firstFrameMs};
}
