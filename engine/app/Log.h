#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines (a debug build's chatter, off in release unless switched on), info lines
// (what the player asked for and where it went, always written) and error lines (always
// written). Tests capture all three.
class Log {
public:
  enum class Level { Debug, Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  Log();

  void Debug(std::string_view line);
  void Info(std::string_view line);
  // Something the run does without (a sound device): it plays on, nothing is wrong with it.
  void Warning(std::string_view line);
  void Error(std::string_view line);
  // "error: ", "warning: " or nothing, as the level is written before a line.
  static const char* Prefix(Level level);

  bool debugEnabled() const { return debugEnabled_; }
  void SetDebugEnabled(bool on) { debugEnabled_ = on; }

  // Replaces stderr as the destination; an empty sink restores stderr.
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  const Sink& sink() const { return sink_; }

  // Keeps every line in memory (for tests) in addition to the sink.
  void StartCapture() { capturing_ = true; }
  const std::vector<std::string>& captured() const { return captured_; }
  bool Contains(std::string_view text) const;

  // How a line looks on stderr; a sink that also writes elsewhere can print the same.
  static void PrintToStderr(Level level, std::string_view line);

  // The current scene's log, or a process-wide fallback when no scene runs.
  static Log& Current();

private:
  void Write(Level level, std::string_view line);

  bool debugEnabled_;
  bool capturing_ = false;
  Sink sink_;
  std::vector<std::string> captured_;
};

}  // namespace engine
