#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class AnalyticsOutbox;

// Sends the outbox's shared events to the collector over HTTPS, in batches:
//   POST {collector}/analytics/collect  {"events": [{"id": seq, "status", "field1".."field3", "version"}]}
// answered by {"ack": [ids]}. An event leaves the outbox only once its id came back in
// an acknowledgement. A failed upload waits firstBackoff seconds, doubling up to
// maxBackoff, before the next try. While the player has not agreed, nothing is sent.
// Between checks a frame does nothing at all.
class AnalyticsUploader : public SceneSystem {
public:
  struct Config {
    std::string servicesUrl;  // "https://host[:port]"; empty: no uploads
    size_t batchSize = 50;
    double checkSeconds = 10;  // how often an idle uploader looks at the outbox
    double firstBackoff = 2;   // seconds after the first failure
    double maxBackoff = 300;
  };
  static constexpr const char* COLLECT_PATH = "/analytics/collect";

  explicit AnalyticsUploader(Scene& scene) : scene_(scene) {}

  void Configure(AnalyticsOutbox* outbox, Config config, std::function<bool()> allowed);
  void OnFrameBegin() override;

  // What happened so far, for tests and the benchmarks.
  int batchesSent() const { return batchesSent_; }
  int failures() const { return failures_; }
  double backoff() const { return backoff_; }
  bool inFlight() const { return inFlight_; }

  // The request body for a batch.
  static std::string Body(const std::vector<struct OutboxEvent>& batch);

private:
  void Send();
  void Finished(const std::vector<int64_t>& sent, bool ok, const std::string& body, const std::string& error);

  Scene& scene_;
  AnalyticsOutbox* outbox_ = nullptr;
  Config config_;
  std::function<bool()> allowed_;
  double nextCheck_ = 0;
  double backoff_ = 0;
  bool inFlight_ = false;
  int batchesSent_ = 0;
  int failures_ = 0;
};

}  // namespace engine
