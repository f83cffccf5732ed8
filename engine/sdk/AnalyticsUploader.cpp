/*
 * Polls the outbox from the frame callback and posts its shared events in batches, one request at
 * a time. OnFrameBegin decides whether a look is due, Send builds the request, and Finished
 * removes what was acknowledged. Both outcomes steer the next look through nextCheck_, measured in
 * unscaled scene time.
 */
#include "engine/sdk/AnalyticsUploader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/net/HttpClient.h"
#include "engine/sdk/AnalyticsOutbox.h"

namespace engine {

void AnalyticsUploader::Configure(AnalyticsOutbox* outbox, Config config, std::function<bool()> allowed) {
  outbox_ = outbox;
  config_ = std::move(config);
  allowed_ = std::move(allowed);
  nextCheck_ = 0;
  backoff_ = 0;
}

void AnalyticsUploader::OnFrameBegin() {
  // Events stay in the outbox until acknowledged, so sending while a request is in flight would
  // post the same batch twice.
  if (!outbox_ || inFlight_ || config_.servicesUrl.empty()) return;
  const double now = scene_.time.unscaledTime;
  if (now < nextCheck_) return;
  // Moved on before permission is asked, so a refusal is also repeated only every checkSeconds.
  nextCheck_ = now + config_.checkSeconds;
  if (allowed_ && !allowed_()) return;
  Send();
}

std::string AnalyticsUploader::Body(const std::vector<OutboxEvent>& batch) {
  nlohmann::json events = nlohmann::json::array();
  for (const OutboxEvent& e : batch)
    events.push_back({{"id", e.seq},
                      {"status", ToString(e.status)},
                      {"field1", e.field1},
                      {"field2", e.field2},
                      {"field3", e.field3},
                      {"version", e.version}});
  return nlohmann::json{{"events", events}}.dump();
}

void AnalyticsUploader::Send() {
  std::vector<OutboxEvent> batch = outbox_->Pending(config_.batchSize);
  if (batch.empty()) return;
  std::vector<int64_t> sent;
  for (const OutboxEvent& e : batch) sent.push_back(e.seq);
  HttpRequest request;
  request.url = config_.servicesUrl + COLLECT_PATH;
  request.method = "POST";
  request.contentType = "application/json";
  request.body = Body(batch);
  request.maxBytes = 256 * 1024;
  // Set before the request goes out, so that Finished has the last word on it. The callback keeps
  // a bare this: the uploader must still exist when the answer arrives.
  inFlight_ = true;
  ++batchesSent_;
  scene_.System<HttpClient>().Send(
      std::move(request), [this, sent = std::move(sent)](HttpResponse& r) { Finished(sent, r.ok(), r.body, r.error); });
}

void AnalyticsUploader::Finished(const std::vector<int64_t>& sent, bool ok, const std::string& body,
                                 const std::string& error) {
  inFlight_ = false;
  std::vector<int64_t> acked;
  if (ok) {
    // With exceptions off, malformed JSON gives a value that is no object, so it ends as a failure
    // below.
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (doc.is_object() && doc.contains("ack") && doc["ack"].is_array())
      for (const nlohmann::json& id : doc["ack"])
        if (id.is_number_integer() && std::find(sent.begin(), sent.end(), id.get<int64_t>()) != sent.end())
          acked.push_back(id.get<int64_t>());
  }
  const double now = scene_.time.unscaledTime;
  if (acked.empty()) {
    ++failures_;
    // With the default settings the waits run 2, 4, 8 and so on to 256, then stay at 300.
    backoff_ = backoff_ <= 0 ? config_.firstBackoff : std::min(backoff_ * 2, config_.maxBackoff);
    nextCheck_ = now + backoff_;
    scene_.log.Debug("analytics: upload failed (" + (ok ? std::string("no acknowledgement") : error) +
                     "), next try in " + std::to_string(static_cast<int>(backoff_)) + " s");
    return;
  }
  outbox_->Acknowledge(acked);
  backoff_ = 0;
  nextCheck_ = now;  // more may be waiting: look again at the next frame
}

}  // namespace engine
