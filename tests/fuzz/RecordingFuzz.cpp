// The recording reader taking any text: never a crash or undefined behaviour, and what it
// accepts is in order: events, sizes, samples and frame lengths never go back in frames
// and none comes after the end.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/replay/Recording.h"

namespace {
template <class List>
void InOrder(const List& items, int64_t end) {
  int64_t last = 1;
  for (const auto& item : items) {
    if (item.frame < last || item.frame > end) std::abort();
    last = item.frame;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::Recording recording;
  std::string error;
  if (!engine::Recording::Parse(text, recording, error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  InOrder(recording.events, recording.endFrame);
  InOrder(recording.sizes, recording.endFrame);
  InOrder(recording.checks, recording.endFrame);
  InOrder(recording.frameTimes, recording.endFrame);
  for (const auto& e : recording.events)
    if (e.axis >= static_cast<int>(recording.axisNames.size())) std::abort();
  return 0;
}
