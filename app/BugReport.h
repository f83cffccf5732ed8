#pragma once
#include <string>
#include <string_view>

class LogTail;
class SessionRecorder;
namespace engine {
class Scene;
}

// One file for a bug: the game's recording up to now (so --replay reproduces it), the
// build and settings it holds, the machine and the log tail as note lines after its end.
// Plain text, so it can be read as it is.
struct BugReport {
  // "machine ..." lines: the OS, and what the backend says of itself (GL renderer, audio driver).
  static std::string Machine(std::string_view backend);
  static std::string Compose(SessionRecorder& session, const std::string& machine, const LogTail& tail);
  static bool Write(const std::string& path, SessionRecorder& session, const std::string& machine, const LogTail& tail,
                    std::string& error);
  // Writes one now (F9) and tells the player where it went, or why it did not, on screen
  // and in the log.
  static bool SaveNow(const std::string& path, SessionRecorder& session, const std::string& machine,
                      const LogTail& tail, engine::Scene& scene);
};
