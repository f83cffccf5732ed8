// The HTTP transport of the WebAssembly build: the browser's fetch. Transfers run in the
// browser, not on a thread of ours; their answers arrive on the main thread between
// frames and are handed to the client, which delivers them at the start of the next
// frame as on the desktop. The desktop's rules stay: https only (redirects too), the
// size cap read as the body streams in, the whole-transfer timeout.
#include <emscripten.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/io/HttpClient.h"
#include "engine/io/RegularFile.h"

namespace {

// Starts one transfer; the answer comes back through BulwarkFetchDone(worker, id, ...).
// A body over `maxBytes` aborts the transfer; a final URL that is not https fails it.
EM_JS(void, bulwark_fetch_start,
      (void* worker, double id, const char* url, const char* method, const char* body, const char* type,
       double maxBytes, double timeoutMs),
      {
        const owners = Module.bulwarkFetchOwners || (Module.bulwarkFetchOwners = new Map());
        if (!owners.has(worker)) owners.set(worker, new Map());
        const transfers = owners.get(worker);
        const target = UTF8ToString(url);
        const verb = UTF8ToString(method);
        const text = UTF8ToString(body);
        const contentType = UTF8ToString(type);
        const abort = new AbortController();
        let timedOut = false;
        const timer = setTimeout(() = >
                                      {
                                        timedOut = true;
                                        abort.abort();
                                      },
                                 timeoutMs);
        transfers.set(id, abort);
        const finish = (status, bytes, error) = > {
          clearTimeout(timer);
          if (owners.get(worker) != = transfers || !transfers.delete(id)) return;  // cancelled or gone
          const size = bytes ? bytes.length : 0;
          const data = _malloc(Math.max(size, 1));
          if (size) HEAPU8.set(bytes, data);
          const errorBytes = lengthBytesUTF8(error) + 1;
          const errorText = _malloc(errorBytes);
          stringToUTF8(error, errorText, errorBytes);
          _BulwarkFetchDone(worker, id, status, data, size, errorText);
        };
        if (!target.startsWith("https://")) {
          setTimeout(() = > finish(0, null, "only https is spoken: " + target));
          return;
        }
        const init = {method : verb, redirect : "follow", credentials : "omit", signal : abort.signal};
        if (verb == = "POST") {
          init.body = text;
          if (contentType) init.headers = {"Content-Type" : contentType};
        }
        fetch(target, init)
            .then(async(response) =
                      >
                      {
                        if (!response.url.startsWith("https://"))
                          return finish(0, null, "redirected away from https: " + response.url);
                        const reader = response.body.getReader();
                        const parts = [];
                        let size = 0;
                        for (;;) {
                          const part = await reader.read();
                          if (part.done) break;
                          size += part.value.length;
                          if (size > maxBytes) {
                            abort.abort();
                            return finish(response.status, null, "response larger than " + maxBytes + " bytes");
                          }
                          parts.push(part.value);
                        }
                        const all = new Uint8Array(size);
                        let at = 0;
                        for (const part of parts) {
                          all.set(part, at);
                          at += part.length;
                        }
                        finish(response.status, all, response.status >= 400 ? "HTTP " + response.status : "");
                      })
            .catch((e) = > finish(0, null, timedOut ? "timed out after " + timeoutMs + " ms" : String(e.message || e)));
      });

EM_JS(void, bulwark_fetch_cancel, (void* worker, double id), {
  const transfers = Module.bulwarkFetchOwners && Module.bulwarkFetchOwners.get(worker);
  const abort = transfers && transfers.get(id);
  if (!abort) return;
  transfers.delete(id);
  abort.abort();
});

EM_JS(void, bulwark_fetch_forget, (void* worker), {
  const transfers = Module.bulwarkFetchOwners && Module.bulwarkFetchOwners.get(worker);
  if (!transfers) return;
  Module.bulwarkFetchOwners.delete(worker);
  for (const abort of transfers.values()) abort.abort();
});

}  // namespace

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
