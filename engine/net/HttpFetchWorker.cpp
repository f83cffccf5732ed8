// The HTTP transport of the WebAssembly build: the browser's fetch. Transfers run in the
// browser, not on a thread of ours; their answers arrive on the main thread between
// frames and are handed to the client, which delivers them at the start of the next
// frame as on the desktop. The desktop's rules stay: https only (redirects too), the
// size cap read as the body streams in, the whole-transfer timeout.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/io/RegularFile.h"
#include "engine/net/HttpClient.h"

// In HttpFetch.js, linked in as a library of JavaScript functions.
extern "C" {
// Starts one transfer; its answer comes back through BulwarkFetchDone(worker, id, ...).
void bulwark_fetch_start(void* worker, double id, const char* url, const char* method, const char* body,
                         const char* type, double maxBytes, double timeoutMs);
void bulwark_fetch_cancel(void* worker, double id);
void bulwark_fetch_forget(void* worker);  // every transfer of a worker that is going away
}

namespace engine {

namespace {

class FetchWorker final : public HttpClient::Worker {
public:
  explicit FetchWorker(HttpClient& owner) : Worker(owner) {}
  ~FetchWorker() override { bulwark_fetch_forget(this); }

  void Wake() override {
    std::vector<Job> jobs;
    std::vector<uint64_t> cancels;
    TakeWork(jobs, cancels, settings_);
    for (uint64_t id : cancels) {
      bulwark_fetch_cancel(this, static_cast<double>(id));
      saveTo_.erase(id);
    }
    for (Job& job : jobs) Begin(job);
  }

  void Done(uint64_t id, long status, std::string body, std::string error) {
    Finished done{id, {}};
    done.response.status = status;
    done.response.error = std::move(error);
    const auto save = saveTo_.find(id);
    if (save != saveTo_.end()) {
      if (done.response.ok()) done.response.error = Save(save->second, body);
      saveTo_.erase(save);
    } else if (done.response.ok()) {
      done.response.body = std::move(body);
    }
    Hand(std::move(done));
  }

private:
  void Begin(Job& job) {
    const HttpRequest& r = job.request;
    if (!r.saveTo.empty()) saveTo_[job.id] = r.saveTo;
    const long timeout = r.timeoutMs > 0 ? r.timeoutMs : settings_.timeoutMs;
    bulwark_fetch_start(this, static_cast<double>(job.id), r.url.c_str(), r.method.c_str(), r.body.c_str(),
                        r.contentType.c_str(), static_cast<double>(r.maxBytes), static_cast<double>(timeout));
  }

  // As the desktop does: through a .part file, never through a link planted at either name.
  static std::string Save(const std::string& path, const std::string& body) {
    std::string error;
    return RegularFile::Replace(path, body, error) ? std::string() : error;
  }

  HttpClient::Settings settings_;
  std::unordered_map<uint64_t, std::string> saveTo_;
};

}  // namespace

std::unique_ptr<HttpClient::Worker> HttpClient::Worker::Start(HttpClient& owner) {
  return std::make_unique<FetchWorker>(owner);
}

}  // namespace engine

// Called by bulwark_fetch_start's answer; takes ownership of `data` and `error`.
extern "C" EMSCRIPTEN_KEEPALIVE void BulwarkFetchDone(void* worker, double id, int status, char* data, int size,
                                                      char* error) {
  std::string body(data, static_cast<size_t>(size));
  std::string errorText(error);
  std::free(data);
  std::free(error);
  static_cast<engine::FetchWorker*>(worker)->Done(static_cast<uint64_t>(id), status, std::move(body),
                                                  std::move(errorText));
}
