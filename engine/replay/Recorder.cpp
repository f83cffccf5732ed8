/*
 * Turns a game in progress into the line-based text that Recording::Parse reads back. Begin writes
 * the header, then each frame's poll is bracketed by BeforePoll and AfterPoll, with the listener
 * calls adding one line per input event. Every event line opens with the frame number taken from
 * the shared clock, so the numbers rise in step with the file, as the parser demands. Finished
 * builds a sealed copy and leaves the running text as it was, so recording can go on afterwards.
 */
#include "engine/replay/Recorder.h"

#include "engine/replay/Recording.h"
#include "engine/replay/RecordingCheck.h"
#include "engine/time/Time.h"

namespace engine {

// The clock is kept by reference and must outlive the recorder. The probe may be null, in which
// case no state lines are written.
Recorder::Recorder(const Time& time, StateProbe* probe, size_t capacity)
    : time_(time), probe_(probe), text_(capacity), lastFrameSeconds_(Recording::kDefaultFrameSeconds) {}

// The parser wants all four header lines before the first event. It splits at newlines, so each
// value passed in has to fit on one line.
void Recorder::Begin(std::string_view build, uint64_t seed, std::string_view settingsJson,
                     std::string_view optionsJson) {
  text_.Append(Recording::kMagic);
  text_.Append("\nbuild ");
  text_.Append(build);
  text_.Append("\nseed ");
  text_.AppendUnsigned(seed);
  text_.Append("\nsettings ");
  text_.Append(settingsJson);
  text_.Append("\noptions ");
  text_.Append(optionsJson);
  text_.Append('\n');
}

int64_t Recorder::frame() const { return time_.frameCount; }

void Recorder::StartLine(int64_t frame) {
  text_.AppendInt(frame);
  text_.Append(' ');
}

void Recorder::BeforePoll(Input& /*input*/) {
  // The state line goes before the dt line because it belongs to the earlier frame: at frame 301
  // the sample is written as frame 300, and the parser refuses a frame number lower than the one
  // before.
  const int64_t frame = time_.frameCount;
  // The state after the frame before: this frame's input has not arrived yet.
  if (frame > 1 && (frame - 1) % kCheckEveryFrames == 0) State(text_, frame - 1);
  // Only changes are written, so a run of equal frames costs one line. The comparison starts from
  // Recording::kDefaultFrameSeconds, so a game running at that length from the start needs no dt
  // line.
  if (time_.realDeltaTime != lastFrameSeconds_) {
    lastFrameSeconds_ = time_.realDeltaTime;
    StartLine(frame);
    text_.Append("dt ");
    text_.AppendFloat(lastFrameSeconds_);
    text_.Append('\n');
  }
}

void Recorder::AfterPoll(Input& input) {
  // A replay sets the size before the frame's events; only the source itself reads it
  // during the poll, and a replay has no other source.
  if (input.screenSize == lastSize_) return;
  lastSize_ = input.screenSize;
  Point("size", lastSize_);
}

void Recorder::Point(std::string_view what, glm::vec2 position) {
  StartLine(time_.frameCount);
  text_.Append(what);
  text_.Append(' ');
  text_.AppendFloat(position.x);
  text_.Append(' ');
  text_.AppendFloat(position.y);
  text_.Append('\n');
}

void Recorder::Bare(std::string_view what) {
  StartLine(time_.frameCount);
  text_.Append(what);
  text_.Append('\n');
}

void Recorder::OnCommand(Input::Command command, bool down) {
  StartLine(time_.frameCount);
  text_.Append(down ? "press " : "release ");
  text_.Append(Input::CommandName(command));
  text_.Append('\n');
}

void Recorder::OnTurn(float direction) {
  StartLine(time_.frameCount);
  text_.Append("turn ");
  text_.AppendFloat(direction);
  text_.Append('\n');
}

void Recorder::Named(std::string_view what, std::string_view name) {
  // A name runs to the end of its line; one that could break the line is not a key's.
  if (name.empty() || name.find_first_of("\r\n") != std::string_view::npos) return;
  StartLine(time_.frameCount);
  text_.Append(what);
  text_.Append(' ');
  text_.Append(name);
  text_.Append('\n');
}

void Recorder::OnDeviceAxis(std::string_view name, float value) {
  StartLine(time_.frameCount);
  text_.Append("axis ");
  text_.Append(name);
  text_.Append(' ');
  text_.AppendFloat(value);
  text_.Append('\n');
}

void Recorder::State(TextBuffer& out, int64_t frame) {
  if (!probe_) return;
  // Starts from an empty sample so that fields of the previous one are not written again.
  sample_ = StateSample();
  probe_->Sample(sample_);
  out.AppendInt(frame);
  out.Append(" state");
  for (int i = 0; i < sample_.count; ++i) {
    const StateSample::Field& f = sample_.fields[static_cast<size_t>(i)];
    out.Append(' ');
    out.Append(f.name.data());
    out.Append('=');
    if (f.isDigest) {
      out.Append('#');
      out.AppendHex(f.digest);
    } else {
      out.AppendDouble(f.number);
    }
  }
  out.Append('\n');
}

std::string Recorder::Finished(std::string_view reason) {
  TextBuffer tail(256);
  // Frames count from 1 in the file, so a game that has not run a frame yet still ends at frame 1,
  // but without a state line.
  const int64_t last = time_.frameCount > 0 ? time_.frameCount : 1;
  if (time_.frameCount > 0) State(tail, last);
  tail.AppendInt(last);
  tail.Append(" end");
  if (!reason.empty()) {
    tail.Append(' ');
    tail.Append(reason);
  }
  tail.Append('\n');
  std::string out;
  out.reserve(text_.size() + tail.size());
  text_.ForEachPart([&out](const char* data, size_t n) { out.append(data, n); });
  tail.ForEachPart([&out](const char* data, size_t n) { out.append(data, n); });
  RecordingCheck check;
  // The check covers everything up to and including the end line, which is the same stretch the
  // parser digests when it meets the check line.
  check.Add(out);
  return out + check.Line();
}

}  // namespace engine
