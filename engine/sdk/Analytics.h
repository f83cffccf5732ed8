#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };

inline const char* ToString(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "?";
}

// An analytics service as the game sees it: initialised once, then progression events
// with a status and up to three text fields.
class Analytics {
public:
  virtual ~Analytics() = default;
  virtual void Initialize() = 0;
  virtual void AddProgressionEvent(ProgressionStatus status, const std::string& field1, const std::string& field2,
                                   const std::string& field3) = 0;
};

// Keeps every event in memory: the default until a real service is installed, and what
// tests read.
class RecordingAnalytics : public Analytics {
public:
  struct Event {
    ProgressionStatus status;
    std::string field1, field2, field3;
  };
  void Initialize() override { ++initializeCount; }
  void AddProgressionEvent(ProgressionStatus status, const std::string& field1, const std::string& field2,
                           const std::string& field3) override {
    events.push_back({status, field1, field2, field3});
  }
  int initializeCount = 0;
  std::vector<Event> events;
};

// The scene's analytics service.
class AnalyticsService : public SceneSystem {
public:
  explicit AnalyticsService(Scene&) : sink_(std::make_unique<RecordingAnalytics>()) {}
  Analytics& sink() { return *sink_; }
  void SetSink(std::unique_ptr<Analytics> sink) { sink_ = std::move(sink); }
  // The recorder, while no other service has been installed.
  RecordingAnalytics* recorder() { return dynamic_cast<RecordingAnalytics*>(sink_.get()); }

private:
  std::unique_ptr<Analytics> sink_;
};

}  // namespace engine
