/*
 * Runs HTTPS transfers with libcurl on one background thread, as the transport behind HttpClient.
 * Each pass of the loop takes queued jobs and cancels, lets curl move data, hands finished
 * transfers back and then sleeps until a socket or Wake stirs it. A running transfer lives in a
 * map under its curl handle until it finishes, is cancelled or the worker stops. Downloads are
 * written to a .part file that takes its final name only on success.
 */
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/io/RegularFile.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpClient.h"

namespace engine {

namespace {

// One transfer on the worker: the easy handle and where its body goes.
struct Transfer {
  // curl is given the address of this object and of errorText, so a Transfer stays at one place on
  // the heap while its handle lives.
  explicit Transfer(const CurlLibrary& library) : curl(library) {}
  const CurlLibrary& curl;
  uint64_t id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::FILE* file = nullptr;
  std::string partPath;
  std::string body;
  size_t received = 0;
  bool tooLarge = false;
  bool writeFailed = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) curl.slistFreeAll(headers);
    if (easy) curl.easyCleanup(easy);
    if (file) std::fclose(file);
  }
};

// curl calls this for each piece of body as it arrives. The limit is tested before the piece is
// kept: with maxBytes 100 and 90 received, 10 more bytes pass and 11 abort the transfer. The flags
// tell ErrorOf the cause, as curl itself reports just a write error.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->received + n > t->request.maxBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->received += n;
  if (t->file) {
    if (std::fwrite(data, 1, n, t->file) != n) {
      t->writeFailed = true;
      return 0;
    }
  } else {
    t->body.append(data, n);
  }
  return n;
}

// The thread that owns every curl handle. It sleeps in curl_multi_poll until a socket
// is ready or the main thread wakes it for new work, a cancel or the shutdown. Without
// libcurl it fails each request with the reason as it comes.
class CurlWorker final : public HttpClient::Worker {
public:
  explicit CurlWorker(HttpClient& owner) : Worker(owner) {
    // Started in the body, when the members Run uses have been initialised.
    thread_ = std::thread([this] { Run(); });
  }
  ~CurlWorker() override {
    // Set before the wake, so the woken thread sees it; the join then keeps the members alive
    // until Run has returned.
    stopping_ = true;
    Wake();
    thread_.join();
  }
  // Before the worker has made its multi handle there is nothing to wake: it looks at
  // the queue as soon as it has one.
  void Wake() override {
    std::lock_guard<std::mutex> lock(wakeLock_);
    woken_ = true;
    if (CURLM* multi = multi_.load())
      curl_->multiWakeup(multi);
    else
      noLibraryWake_.notify_one();
  }

private:
  void Run() {
    // Even opening curl and its global set-up (it loads the TLS library) stay off the
    // frame thread.
    std::string error;
    curl_ = CurlLibrary::Get(error);
    if (!curl_) return FailEachRequest(error);
    multi_ = curl_->multiInit();
    Loop();
    // curl wants an easy handle out of the multi before it is cleaned up, which clear() does
    // through ~Transfer, and the multi cleaned up last.
    for (auto& [easy, t] : transfers_) curl_->multiRemoveHandle(multi_, easy);
    transfers_.clear();
    CURLM* multi = nullptr;
    {
      std::lock_guard<std::mutex> lock(wakeLock_);
      // The loop may notice stopping_ by itself before the destructor's Wake arrives; that Wake
      // then finds null here and leaves curl alone.
      multi = multi_.exchange(nullptr);
    }
    curl_->multiCleanup(multi);
  }

  void FailEachRequest(const std::string& error) {
    while (!stopping_) {
      std::vector<Job> jobs;
      std::vector<uint64_t> cancels;
      TakeWork(jobs, cancels, settings_);
      for (Job& job : jobs) Hand(Finished{job.id, HttpResponse{0, {}, error}});
      std::unique_lock<std::mutex> lock(wakeLock_);
      // woken_ remembers a Wake that came between TakeWork and this wait, whose notify alone would
      // be lost.
      noLibraryWake_.wait(lock, [this] { return woken_ || stopping_; });
      woken_ = false;
    }
  }

  void Loop() {
    while (!stopping_) {
      BeginQueued();
      int running = 0;
      curl_->multiPerform(multi_, &running);
      CollectFinished();
      // curl remembers a wakeup sent before this call and ends the poll at once, so work queued
      // during the pass does not wait out the 1000 ms.
      curl_->multiPoll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void BeginQueued() {
    std::vector<Job> jobs;
    std::vector<uint64_t> cancels;
    TakeWork(jobs, cancels, settings_);
    for (uint64_t id : cancels) Drop(id);
    for (Job& job : jobs) Begin(job);
  }

  void Begin(Job& job) {
    auto t = std::make_unique<Transfer>(*curl_);
    t->id = job.id;
    t->request = std::move(job.request);
    t->easy = curl_->easyInit();
    if (!t->easy) return Finish(*t, "cannot start a transfer");
    if (!t->request.saveTo.empty()) {
      t->partPath = t->request.saveTo + ".part";
      // Never through a link planted at the .part name, never truncating what is not ours.
      std::string error;
      const int fd = RegularFile::CreateFresh(t->partPath, error);
      // If fdopen fails, no FILE owns the descriptor, so it is closed by hand.
      if (fd >= 0 && !(t->file = ::fdopen(fd, "wb"))) ::close(fd);
      // With no file open, Finish leaves whatever stands at the .part name alone.
      if (!t->file) return Finish(*t, error.empty() ? "cannot write " + t->partPath : error);
    }
    Configure(*t);
    curl_->multiAddHandle(multi_, t->easy);
    // Read before the move below, which leaves t empty.
    CURL* easy = t->easy;
    transfers_.emplace(easy, std::move(t));
  }

  // Request timeouts of zero or less fall back to the settings: a timeoutMs of 0 gives 15000 ms by
  // default. curl copies the option strings but keeps the pointers to t and its errorText.
  void Configure(Transfer& t) {
    const HttpClient::Settings& s = settings_;
    CURL* e = t.easy;
    const HttpRequest& r = t.request;
    const auto set = curl_->easySetopt;
    set(e, CURLOPT_URL, r.url.c_str());
    set(e, CURLOPT_PROTOCOLS_STR, "https");
    set(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    set(e, CURLOPT_FOLLOWLOCATION, 1L);
    set(e, CURLOPT_MAXREDIRS, s.maxRedirects);
    set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) set(e, CURLOPT_CAINFO, s.caFile.c_str());
    set(e, CURLOPT_CONNECTTIMEOUT_MS, r.connectTimeoutMs > 0 ? r.connectTimeoutMs : s.connectTimeoutMs);
    set(e, CURLOPT_TIMEOUT_MS, r.timeoutMs > 0 ? r.timeoutMs : s.timeoutMs);
    set(e, CURLOPT_NOSIGNAL, 1L);
    set(e, CURLOPT_USERAGENT, s.userAgent.c_str());
    set(e, CURLOPT_ERRORBUFFER, t.errorText);
    set(e, CURLOPT_WRITEFUNCTION, OnBody);
    set(e, CURLOPT_WRITEDATA, &t);
    // Any other method goes out as curl's default GET. The size is set first because
    // COPYPOSTFIELDS copies that many bytes on the spot; without it the body would end at its
    // first zero byte.
    if (r.method == "POST") {
      set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      set(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
      if (!r.contentType.empty()) {
        // curl does not copy header lists, so the Transfer keeps this one and frees it at its end.
        t.headers = curl_->slistAppend(t.headers, ("Content-Type: " + r.contentType).c_str());
        set(e, CURLOPT_HTTPHEADER, t.headers);
      }
    }
  }

  void CollectFinished() {
    int left = 0;
    while (CURLMsg* msg = curl_->multiInfoRead(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = transfers_.find(msg->easy_handle);
      if (it == transfers_.end()) continue;
      // Read before the handle is removed, which invalidates msg.
      const CURLcode code = msg->data.result;
      curl_->multiRemoveHandle(multi_, msg->easy_handle);
      // Taken out of the map before the erase, so the Transfer lives until Finish is done with it.
      std::unique_ptr<Transfer> t = std::move(it->second);
      transfers_.erase(it);
      Finish(*t, ErrorOf(*t, code));
    }
  }

  // The flags set by OnBody come first, since they name the cause more exactly than curl's code. A
  // transfer that curl completed can still fail on its status: 404 gives "HTTP 404", while 304
  // gives an empty string, meaning no error.
  std::string ErrorOf(Transfer& t, CURLcode code) {
    if (t.tooLarge) return "response larger than " + std::to_string(t.request.maxBytes) + " bytes";
    if (t.writeFailed) return "cannot write " + t.partPath;
    if (code != CURLE_OK) return t.errorText[0] ? std::string(t.errorText) : curl_->easyStrerror(code);
    long status = 0;
    curl_->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400) return "HTTP " + std::to_string(status);
    return {};
  }

  // Also ends a transfer that never started. Hand comes last, so a download is at its final name
  // before its callback can run.
  void Finish(Transfer& t, std::string error) {
    Finished done{t.id, {}};
    if (t.easy) curl_->easyGetinfo(t.easy, CURLINFO_RESPONSE_CODE, &done.response.status);
    done.response.error = std::move(error);
    if (t.file) {
      // fclose writes out what is still buffered, so a full disk may show up just here; a failed
      // close prevents the rename.
      const bool closed = std::fclose(t.file) == 0;
      t.file = nullptr;
      std::error_code ec;
      if (done.response.ok() && !closed) done.response.error = "cannot write " + t.partPath;
      if (done.response.ok()) std::filesystem::rename(t.partPath, t.request.saveTo, ec);
      // Checked before remove reuses ec, so this reports the rename alone.
      if (ec) done.response.error = "cannot write " + t.request.saveTo + ": " + ec.message();
      if (!done.response.ok()) std::filesystem::remove(t.partPath, ec);
    } else if (done.response.ok()) {
      done.response.body = std::move(t.body);
    }
    Hand(std::move(done));
  }

  void Drop(uint64_t id) {
    // The map is keyed by curl handle, so an id has to be searched for.
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
      if (it->second->id != id) continue;
      // Has to precede the erase, whose ~Transfer cleans up the easy handle, and the fclose, after
      // which curl must not write to the file.
      curl_->multiRemoveHandle(multi_, it->first);
      Transfer& t = *it->second;
      if (t.file) {
        std::fclose(t.file);
        t.file = nullptr;
        std::error_code ec;
        std::filesystem::remove(t.partPath, ec);
      }
      transfers_.erase(it);
      return;
    }
  }

  HttpClient::Settings settings_;  // copied from the owner under its mutex with each batch
  const CurlLibrary* curl_ = nullptr;
  std::atomic<CURLM*> multi_{nullptr};
  std::mutex wakeLock_;                    // Wake never uses a handle that is being cleaned up
  std::condition_variable noLibraryWake_;  // without libcurl the worker waits on this instead
  bool woken_ = false;                     // under wakeLock_
  std::atomic<bool> stopping_{false};
  std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<HttpClient::Worker> HttpClient::Worker::Start(HttpClient& owner) {
  return std::make_unique<CurlWorker>(owner);
}

}  // namespace engine
