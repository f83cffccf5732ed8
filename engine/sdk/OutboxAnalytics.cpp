/*
 * Stores each progression event twice: in the outbox, which assigns its number, then as a JSON
 * line carrying that number in a log file. At construction the log's tail is read back, so that
 * numbering resumes after the highest number found there. The log is secondary: its first failure
 * ends logging for this object, while the outbox keeps receiving events.
 */
#include "engine/sdk/OutboxAnalytics.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/io/RegularFile.h"

namespace engine {

OutboxAnalytics::OutboxAnalytics(Log& log, std::unique_ptr<AnalyticsOutbox> outbox, const std::string& jsonlPath,
                                 bool sharing)
    : log_(log), outbox_(std::move(outbox)), jsonlPath_(jsonlPath), sharing_(sharing) {
  // The log remembers the numbers already used even when the outbox was lost or refused.
  constexpr size_t kTailBytes = 64 << 10;  // a few hundred lines: the newest are at the end
  std::string tail;
  if (jsonlPath_.empty() || !RegularFile::ReadTail(jsonlPath_, kTailBytes, tail)) return;
  outbox_->ContinueAfter(LastLoggedSeq(tail));
  jsonlCutShort_ = !tail.empty() && tail.back() != '\n';
}

// Parsing reports errors without exceptions, so a broken line, such as the fragment a tail may
// begin with, is a non-object and is skipped. Text after the last newline is not read: {"seq":7},
// a newline, then {"seq":9 gives 7.
int64_t OutboxAnalytics::LastLoggedSeq(const std::string& text) {
  int64_t last = 0;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    const auto line = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(start),
                                            text.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
    const auto seq = line.is_object() ? line.find("seq") : line.end();
    if (line.is_object() && seq != line.end() && seq->is_number_integer()) {
      int64_t value = 0;
      if (AnalyticsOutbox::ParseSeq(seq->dump(), value) && value > last) last = value;
    }
  }
  return last;
}

OutboxAnalytics::~OutboxAnalytics() {
  if (jsonl_) std::fclose(jsonl_);
}

std::string OutboxAnalytics::JsonLine(const OutboxEvent& event) {
  // The compact dump escapes newlines inside strings, so an event stays on one line, as
  // LastLoggedSeq needs.
  const nlohmann::json line = {{"seq", event.seq},       {"status", ToString(event.status)}, {"field1", event.field1},
                               {"field2", event.field2}, {"field3", event.field3},           {"version", event.version},
                               {"shared", event.shared}};
  return line.dump() + "\n";
}

void OutboxAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& field1,
                                          const std::string& field2, const std::string& field3) {
  OutboxEvent event{0, status, field1, field2, field3, Application::version, sharing_};
  // The outbox goes first because the line needs the number it returns; the 0 above is a
  // placeholder.
  event.seq = outbox_->Append(event);
  if (jsonlPath_.empty() || jsonlFailed_) return;
  std::string error;
  if (!jsonl_) {
    // Opened on the frame thread: never a blocking open, never through a link.
    const int fd = RegularFile::OpenToAppend(jsonlPath_, error);
    // Once fdopen succeeds the stream owns the descriptor; if it fails, the descriptor must be
    // closed here or it leaks.
    if (fd >= 0 && !(jsonl_ = ::fdopen(fd, "ab"))) ::close(fd);
  }
  // A line cut short by a kill ends before the next one starts.
  const std::string line = (std::exchange(jsonlCutShort_, false) ? "\n" : "") + JsonLine(event);
  if (!jsonl_ || std::fwrite(line.data(), 1, line.size(), jsonl_) != line.size() || std::fflush(jsonl_) != 0) {
    if (error.empty()) error = "cannot write " + jsonlPath_ + ": " + std::strerror(errno);
    log_.Error("analytics: " + error + "; events are kept in the outbox only");
    jsonlFailed_ = true;
    return;
  }
  if (step_) step_("line written");
}

}  // namespace engine
