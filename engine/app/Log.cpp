/*
 * Sends each line to the capture list, while capturing, and then to the sink or, without one, to
 * stderr. The debug switch is checked before either, so a suppressed debug line is not captured.
 */
#include "engine/app/Log.h"

#include <cstdio>

#include "engine/app/Application.h"

namespace engine {

Log::Log() : debugEnabled_(Application::isDebugBuild) {}

void Log::Debug(std::string_view line) {
  if (debugEnabled_) Write(Level::Debug, line);
}

void Log::Info(std::string_view line) { Write(Level::Info, line); }

void Log::Warning(std::string_view line) { Write(Level::Warning, line); }

void Log::Error(std::string_view line) { Write(Level::Error, line); }

const char* Log::Prefix(Level level) {
  return level == Level::Error ? "error: " : level == Level::Warning ? "warning: " : "";
}

bool Log::Contains(std::string_view text) const {
  for (const auto& line : captured_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

void Log::Write(Level level, std::string_view line) {
  // Captured text carries no level prefix, so Contains cannot tell an error from an info line.
  if (capturing_) captured_.emplace_back(line);
  if (sink_) {
    sink_(level, line);
    return;
  }
  PrintToStderr(level, line);
}

void Log::PrintToStderr(Level level, std::string_view line) {
  // A string_view need not end in a null, so the precision bounds the read.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

}  // namespace engine
