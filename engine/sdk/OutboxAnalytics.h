#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/AnalyticsOutbox.h"

namespace engine {

class Log;

// The analytics service of the game: every progression event is stored in the durable
// outbox (where an uploader finds the shared ones) and appended to a JSON-lines file,
// one object a line: {"seq", "status", "field1", "field2", "field3", "version", "shared"}.
// While sharing is off the events are recorded locally only.
class OutboxAnalytics final : public Analytics {
public:
  // `jsonlPath` empty: no JSON-lines file.
  OutboxAnalytics(Log& log, std::unique_ptr<AnalyticsOutbox> outbox, const std::string& jsonlPath, bool sharing);
  ~OutboxAnalytics() override;

  void Initialize() override {}
  void AddProgressionEvent(ProgressionStatus status, const std::string& field1, const std::string& field2,
                           const std::string& field3) override;

  void SetSharing(bool on) { sharing_ = on; }
  // Hears "line written" once an event's line is flushed to the JSON-lines file.
  void SetWriteStep(WriteStep step) { step_ = std::move(step); }
  bool sharing() const { return sharing_; }
  AnalyticsOutbox& outbox() { return *outbox_; }

  // The line written for an event.
  static std::string JsonLine(const OutboxEvent& event);
  // The highest event number in whole lines of JSON-lines text; 0 when there is none.
  static int64_t LastLoggedSeq(const std::string& text);

private:
  Log& log_;
  std::unique_ptr<AnalyticsOutbox> outbox_;
  std::string jsonlPath_;
  std::FILE* jsonl_ = nullptr;
  bool jsonlFailed_ = false;
  bool jsonlCutShort_ = false;  // the file ends in the middle of a line
  bool sharing_ = false;
  WriteStep step_;
};

}  // namespace engine
