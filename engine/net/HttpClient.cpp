/*
 * Carries requests from the main thread to the transport and the answers back. Send stores the
 * callback under a new id, queues the job and wakes the worker, which collects it through TakeWork
 * and returns the result through Hand. Deliver then matches results to callbacks by id.
 */
#include "engine/net/HttpClient.h"

namespace engine {

// The vectors must come in empty, as the swap puts whatever they hold into the queues.
void HttpClient::Worker::TakeWork(std::vector<Job>& jobs, std::vector<uint64_t>& cancels, Settings& settings) {
  std::lock_guard<std::mutex> lock(owner_.mutex_);
  jobs.swap(owner_.incoming_);
  cancels.swap(owner_.cancelled_);
  settings = owner_.settings_;
}

void HttpClient::Worker::Hand(Finished done) {
  std::lock_guard<std::mutex> lock(owner_.mutex_);
  owner_.finished_.push_back(std::move(done));
}

HttpClient::HttpClient(Scene&) {}

HttpClient::~HttpClient() { worker_.reset(); }

void HttpClient::Configure(Settings settings) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_ = std::move(settings);
}

void HttpClient::EnsureWorker() {
  if (worker_) return;
  worker_ = Worker::Start(*this);
}

uint64_t HttpClient::Send(HttpRequest request, Callback done) {
  EnsureWorker();
  const uint64_t id = nextId_++;
  callbacks_.emplace(id, std::move(done));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    incoming_.push_back({id, std::move(request)});
  }
  worker_->Wake();
  return id;
}

void HttpClient::Cancel(uint64_t id) {
  // With its callback erased, an answer already waiting in finished_ is skipped by Deliver.
  if (callbacks_.erase(id) == 0 || !worker_) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.push_back(id);
  }
  worker_->Wake();
}

HttpCall HttpClient::Get(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  return Fetch(std::move(request));
}

HttpCall HttpClient::Fetch(HttpRequest request) {
  auto state = std::make_shared<HttpCall::State>();
  const uint64_t id = Send(std::move(request), [state](HttpResponse& response) {
    state->response = std::move(response);
    state->done = true;
  });
  return HttpCall(*this, id, state);
}

void HttpClient::Deliver() {
  if (callbacks_.empty()) return;  // idle: no lock, no work
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Callbacks run after the lock is released, since one that calls Send locks mutex_ again.
    delivering_.swap(finished_);
  }
  for (Finished& f : delivering_) {
    auto it = callbacks_.find(f.id);
    if (it == callbacks_.end()) continue;  // cancelled
    // Moved out and erased before the call: a callback that sends a new request may rehash the map
    // and invalidate `it`.
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    callback(f.response);
  }
  delivering_.clear();
}

}  // namespace engine
