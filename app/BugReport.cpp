/*
 * Puts a bug report together as one text and writes it out: the finished recording first, then the
 * machine lines, then the log tail with "log " before each line.
 */
#include "app/BugReport.h"

#include <sys/utsname.h>

#include "app/LogTail.h"
#include "app/SessionRecorder.h"
#include "engine/replay/RecordingFile.h"
#include "engine/scene/Scene.h"

std::string BugReport::Machine(std::string_view backend) {
  std::string out = "machine os: ";
  utsname name{};
  if (uname(&name) == 0)
    out += std::string(name.sysname) + " " + name.release + " " + name.machine;
  else
    out += "unknown";
  out += "\n";
  // Each part of the backend's own description on a line of its own.
  size_t start = 0;
  // Empty lines are dropped, because there end equals start: "GL\n\nAL" gives just "machine GL"
  // and "machine AL".
  while (start < backend.size()) {
    size_t end = backend.find('\n', start);
    if (end == std::string_view::npos) end = backend.size();
    if (end > start) out += "machine " + std::string(backend.substr(start, end - start)) + "\n";
    start = end + 1;
  }
  return out;
}

std::string BugReport::Compose(SessionRecorder& session, const std::string& machine, const LogTail& tail) {
  // No separator is added, so machine must end with its own newline, as the result of Machine
  // does, or the first log line would run into it.
  return session.Finished("bug report") + machine + tail.Text("log ");
}

bool BugReport::Write(const std::string& path, SessionRecorder& session, const std::string& machine,
                      const LogTail& tail, std::string& error) {
  return engine::RecordingFile::Write(path, Compose(session, machine, tail), false, error);
}

bool BugReport::SaveNow(const std::string& path, SessionRecorder& session, const std::string& machine,
                        const LogTail& tail, engine::Scene& scene) {
  std::string error;
  // A failure is told in both places too, with the reason Write left in error.
  if (!Write(path, session, machine, tail, error)) {
    scene.log.Error("bug report: " + error);
    scene.app.ShowNote("Bug report failed: " + error);
    return false;
  }
  scene.log.Info("bug report: wrote " + path + " (bulwark --replay " + path + " reproduces it)");
  scene.app.ShowNote("Bug report saved to " + path);
  return true;
}
