/*
 * Feeds a recording's sizes and events to the input layer as the frame counter reaches them, and
 * checks the game's state against the recorded samples. Each list has a cursor that only moves
 * forward, so frames must come in rising order. Poll first compares the state left by the frame
 * before, then applies this frame's input; CheckEnd covers the last frame, which has no later
 * Poll.
 */
#include "engine/replay/ReplayInput.h"

#include "engine/time/Time.h"

namespace engine {

ReplayInput::ReplayInput(const Time& time, const Recording& recording, StateProbe* probe)
    : time_(time), recording_(recording), probe_(probe) {}

bool ReplayInput::finished() const { return time_.frameCount >= recording_.endFrame; }

float ReplayInput::FrameSeconds(int64_t frame) {
  const auto& times = recording_.frameTimes;
  // A length holds until the next entry: with entries at frames 1 and 5, frames 2 to 4 use the
  // first.
  while (nextFrameTime_ < times.size() && times[nextFrameTime_].frame <= frame)
    frameSeconds_ = times[nextFrameTime_++].seconds;
  return frameSeconds_;
}

void ReplayInput::CompareUpTo(int64_t frame) {
  const auto& checks = recording_.checks;
  for (; nextCheck_ < checks.size() && checks[nextCheck_].frame <= frame; ++nextCheck_) {
    // A sample for an earlier frame is passed over, since that state is gone. After the first
    // mismatch the cursor still advances, but nothing more is compared.
    if (!probe_ || checks[nextCheck_].frame != frame || mismatch_) continue;
    StateSample now;
    probe_->Sample(now);
    ++compared_;
    std::string what = checks[nextCheck_].state.Differences(now);
    if (!what.empty()) mismatch_ = Mismatch{frame, std::move(what)};
  }
}

void ReplayInput::Poll(Input& input) {
  const int64_t frame = time_.frameCount;
  CompareUpTo(frame - 1);  // samples are of the state after a frame, before the next one's input
  // The recorder notes a new size after the frame's events; the game reads it after them too.
  const auto& sizes = recording_.sizes;
  for (; nextSize_ < sizes.size() && sizes[nextSize_].frame <= frame; ++nextSize_)
    input.screenSize = sizes[nextSize_].pixels;
  const auto& events = recording_.events;
  for (; nextEvent_ < events.size() && events[nextEvent_].frame <= frame; ++nextEvent_) {
    const Recording::Event& e = events[nextEvent_];
    const std::string_view axis =
        e.axis >= 0 ? std::string_view(recording_.axisNames[static_cast<size_t>(e.axis)]) : "";
    ScriptedInput::Feed(input, e.kind, e.value, axis, e.value.x, e.command);
  }
}

void ReplayInput::CheckEnd() { CompareUpTo(time_.frameCount); }

}  // namespace engine
