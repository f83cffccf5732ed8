/*
 * Keeps the newest log lines in a ring: Install puts Add ahead of the log's sink, and Text reads
 * the ring back through ForEach.
 */
#include "app/LogTail.h"

#include <cstring>

#include "engine/app/Log.h"

void LogTail::Install(engine::Log& log) {
  // Every line still goes wherever it went before.
  log.SetSink([this, next = log.sink()](engine::Log::Level level, std::string_view line) {
    Add(line);
    if (next)
      next(level, line);
    else
      engine::Log::PrintToStderr(level, line);
  });
}

void LogTail::Add(std::string_view line) {
  // count_ itself does not wrap: the 65th line, at count_ 64, goes to slot 0 over the oldest.
  Slot& s = slots_[count_ % kLines];
  s.size = line.size() < kLineBytes ? line.size() : kLineBytes;
  std::memcpy(s.text.data(), line.data(), s.size);
  for (size_t i = 0; i < s.size; ++i)
    if (s.text[i] == '\n') s.text[i] = ' ';  // one line stays one line
  ++count_;
}

std::string LogTail::Text(std::string_view prefix) const {
  std::string out;
  ForEach([&](const char* text, size_t size) {
    out.append(prefix);
    out.append(text, size);
    out.push_back('\n');
  });
  return out;
}
