#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpCall.h"
#include "engine/net/HttpTypes.h"
#include "engine/scene/Scene.h"

namespace engine {

// HTTPS for the game, off the frame thread. Transfers run on one worker thread with
// curl's multi interface; the certificate store is read there too (its first load costs
// tens of milliseconds). Finished transfers are handed back at the start of a frame, on
// the main thread, to a callback or to the frame task that awaits them:
//   HttpResponse r = co_await http.Get(url);
// Peers are always verified. Nothing runs, and no thread exists, until the first request.
class HttpClient : public SceneSystem {
public:
  struct Settings {
    std::string caFile;            // trusted CAs; empty: the system's store
    long connectTimeoutMs = 5000;  // per request unless the request sets its own
    long timeoutMs = 15000;        // whole transfer
    long maxRedirects = 3;
    std::string userAgent = "Bulwark";
    std::string servicesUrl;  // "https://host[:port]" of the game's services; empty: none
  };
  using Callback = std::function<void(HttpResponse&)>;

  explicit HttpClient(Scene& scene);
  ~HttpClient() override;

  // Takes effect for requests sent afterwards.
  void Configure(Settings settings);
  const Settings& settings() const { return settings_; }

  // Queues a request; `done` runs on the main thread in a later frame (never inside
  // Send). Returns an id for Cancel.
  uint64_t Send(HttpRequest request, Callback done);
  // The callback will not run; the transfer is dropped on the worker.
  void Cancel(uint64_t id);

  HttpCall Get(std::string url);
  HttpCall Fetch(HttpRequest request);

  // Hands finished transfers to their callbacks. The frame loop calls it; tests that
  // drive the client without a loop may call it too.
  void Deliver();
  void OnFrameBegin() override { Deliver(); }
  size_t pendingCount() const { return callbacks_.size(); }

private:
  struct Job {
    uint64_t id;
    HttpRequest request;
  };
  struct Finished {
    uint64_t id;
    HttpResponse response;
  };

public:
  // The transport: takes queued requests and cancels under the client's mutex, and
  // hands finished transfers back the same way. Each platform starts its own (curl on a
  // thread on the desktop, the browser's fetch in WebAssembly).
  class Worker {
  public:
    virtual ~Worker() = default;
    virtual void Wake() = 0;  // new work or a cancel is queued
    static std::unique_ptr<Worker> Start(HttpClient& owner);

  protected:
    using Job = HttpClient::Job;
    using Finished = HttpClient::Finished;
    explicit Worker(HttpClient& owner) : owner_(owner) {}
    // Moves the queued work out, with the settings it is to run under.
    void TakeWork(std::vector<Job>& jobs, std::vector<uint64_t>& cancels, Settings& settings);
    void Hand(Finished done);
    HttpClient& owner_;
  };

private:
  void EnsureWorker();

  Settings settings_;
  uint64_t nextId_ = 1;
  std::unordered_map<uint64_t, Callback> callbacks_;  // main thread only
  std::vector<Finished> delivering_;                  // reused every frame

  // Shared with the worker, under mutex_.
  std::mutex mutex_;
  std::vector<Job> incoming_;
  std::vector<uint64_t> cancelled_;
  std::vector<Finished> finished_;
  std::unique_ptr<Worker> worker_;
};

}  // namespace engine
