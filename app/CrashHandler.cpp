#include "app/CrashHandler.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <exception>
#include <filesystem>

#include "app/LogTail.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/RecordingCheck.h"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

struct CrashState {
  char path[4096] = {};
  char notes[4096] = {};
  size_t notesSize = 0;
  const engine::Recorder* recorder = nullptr;
  const LogTail* tail = nullptr;
  volatile sig_atomic_t writing = 0;
  engine::RecordingCheck check;  // seals the recording part of the report as it is written
  std::terminate_handler previousTerminate = nullptr;
};
CrashState state;

void WriteAll(int fd, const char* text, size_t size) {
  state.check.Add(text, size);
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

void WriteNumber(int fd, long long value) {
  char digits[24];
  int n = 0;
  const bool negative = value < 0;
  // Negating as unsigned keeps the lowest long long from overflowing. Digits are stored last
  // first: 120 becomes 0, 2, 1 and is printed from the back.
  unsigned long long v =
      negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && n < 23);
  if (negative) WriteText(fd, "-");
  while (n > 0) WriteAll(fd, &digits[--n], 1);
}

// Only async-signal-safe calls from here on: open, fstat, write, close.
void WriteReport(const char* what, int signal) {
  if (state.writing || !state.recorder) return;
  state.writing = 1;
  state.check = engine::RecordingCheck();
  // Never through a link, never waiting on a FIFO; truncated only once proven regular.
  const int fd = ::open(state.path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return;
  }
  // Whole lines only, from blocks that never move: the recorder may be mid-line or
  // linking a new block when the signal lands.
  state.recorder->text().ForEachPart([fd](const char* data, size_t size) { WriteAll(fd, data, size); });
  const long long frame = state.recorder->frame() > 0 ? state.recorder->frame() : 1;
  WriteNumber(fd, frame);
  WriteText(fd, " end crash: ");
  WriteText(fd, what);
  if (signal > 0) {
    WriteText(fd, " ");
    WriteNumber(fd, signal);
  }
  WriteText(fd, "\n");
  char sealed[engine::RecordingCheck::kLineSize];
  const size_t sealedSize = state.check.Write(sealed);
  WriteAll(fd, sealed, sealedSize);
  WriteAll(fd, state.notes, state.notesSize);
  if (state.tail)
    state.tail->ForEach([fd](const char* line, size_t size) {
      WriteText(fd, "log ");
      WriteAll(fd, line, size);
      WriteText(fd, "\n");
    });
  ::fsync(fd);
  ::close(fd);
}

void OnSignal(int signal) {
  WriteReport("signal", signal);
  // Die of the same signal, so the shell and any debugger see what happened.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnTerminate() {
  WriteReport("uncaught exception", 0);
  std::signal(SIGABRT, SIG_DFL);
  std::abort();
}

}  // namespace

void CrashHandler::Install(const std::string& path, const engine::Recorder& recorder, const LogTail& tail,
                           const std::string& notes) {
  std::memset(state.path, 0, sizeof state.path);
  std::memcpy(state.path, path.data(), std::min(path.size(), sizeof state.path - 1));
  state.notesSize = 0;  // installed again with new notes: never a half-copied size
  std::memcpy(state.notes, notes.data(), std::min(notes.size(), sizeof state.notes));
  state.notesSize = std::min(notes.size(), sizeof state.notes);
  state.recorder = &recorder;
  state.tail = &tail;
  state.writing = 0;
  for (int s : kSignals) std::signal(s, OnSignal);
  // Installed again (the machine lines change once the window's sound is open), the
  // handler before ours stays the one to restore.
  if (const std::terminate_handler previous = std::set_terminate(OnTerminate); previous != OnTerminate)
    state.previousTerminate = previous;
}

void CrashHandler::Uninstall() {
  for (int s : kSignals) std::signal(s, SIG_DFL);
  if (state.previousTerminate) std::set_terminate(state.previousTerminate);
  state.recorder = nullptr;
  state.tail = nullptr;
}

std::string CrashHandler::TakeLeftReport(const std::string& dataDir) {
  const std::filesystem::path left = std::filesystem::path(dataDir) / kFileName;
  std::error_code ec;
  if (!std::filesystem::exists(left, ec)) return {};
  const std::filesystem::path seen = std::filesystem::path(dataDir) / kSeenName;
  // After the rename the next call finds nothing, so a report is handed over once; if it fails,
  // the original path is returned.
  std::filesystem::rename(left, seen, ec);
  return ec ? left.string() : seen.string();
}
