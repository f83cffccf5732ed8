#include "engine/sdk/OutboxAnalytics.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/io/RegularFile.h"

namespace engine {

OutboxAnalytics::OutboxAnalytics(Log& log, std::unique_ptr<AnalyticsOutbox> outbox, const std::string& jsonlPath,
                                 bool sharing)
    : log_(log), outbox_(std::move(outbox)), jsonlPath_(jsonlPath), sharing_(sharing) {}

OutboxAnalytics::~OutboxAnalytics() {
  if (jsonl_) std::fclose(jsonl_);
}

std::string OutboxAnalytics::JsonLine(const OutboxEvent& event) {
  const nlohmann::json line = {{"seq", event.seq},       {"status", ToString(event.status)}, {"field1", event.field1},
                               {"field2", event.field2}, {"field3", event.field3},           {"version", event.version},
                               {"shared", event.shared}};
  return line.dump() + "\n";
}

void OutboxAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& field1,
                                          const std::string& field2, const std::string& field3) {
  OutboxEvent event{0, status, field1, field2, field3, Application::version, sharing_};
  event.seq = outbox_->Append(event);
  if (jsonlPath_.empty() || jsonlFailed_) return;
  std::string error;
  if (!jsonl_) {
    // Opened on the frame thread: never a blocking open, never through a link.
    const int fd = RegularFile::OpenToAppend(jsonlPath_, error);
    if (fd >= 0 && !(jsonl_ = ::fdopen(fd, "ab"))) ::close(fd);
  }
  const std::string line = JsonLine(event);
  if (!jsonl_ || std::fwrite(line.data(), 1, line.size(), jsonl_) != line.size() || std::fflush(jsonl_) != 0) {
    if (error.empty()) error = "cannot write " + jsonlPath_ + ": " + std::strerror(errno);
    log_.Error("analytics: " + error + "; events are kept in the outbox only");
    jsonlFailed_ = true;
  }
}

}  // namespace engine
