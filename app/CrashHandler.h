#pragma once
#include <string>

class LogTail;
namespace engine {
class Recorder;
}

// On a fatal signal or an uncaught exception, writes the bug report of the game so far:
// the recording already in memory, an end line saying what happened, the machine and
// the log tail. A signal handler may only make plain system calls, so everything it
// needs is prepared at Install and it writes with write(2) alone. The handler's state is
// process-wide by necessity: a signal knows no scene.
class CrashHandler {
public:
  static constexpr const char* kFileName = "crash-report.txt";
  static constexpr const char* kSeenName = "last-crash.txt";

  // `path` is where the report goes; `notes` ("machine ..." lines) is copied now. Installing
  // again replaces them.
  static void Install(const std::string& path, const engine::Recorder& recorder, const LogTail& tail,
                      const std::string& notes);
  static void Uninstall();

  // A report left by a crashed run in `dataDir`: moved to kSeenName there, whose path is
  // returned; empty when there was none.
  static std::string TakeLeftReport(const std::string& dataDir);
};
