#include "tools/devserver/DevServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace devserver {

namespace {

struct FaultName {
  const char* name;
  Fault fault;
};
constexpr FaultName kFaults[] = {{"none", Fault::None},
                                 {"hang", Fault::Hang},
                                 {"reset", Fault::Reset},
                                 {"500", Fault::Status500},
                                 {"huge", Fault::Huge},
                                 {"invalid-json", Fault::InvalidJson},
                                 {"wrong-types", Fault::WrongTypes},
                                 {"empty-list", Fault::EmptyList},
                                 {"invalid-utf8", Fault::InvalidUtf8}};

// A media file name: letters, digits, dot, dash and underscore, not starting with a dot.
bool IsPlainName(const std::string& name) {
  // Refusing a leading dot rules out "." and ".." as well as hidden files, and a slash fails the
  // character test below. So "menu.webm" passes, while "../x" does not.
  if (name.empty() || name[0] == '.') return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_') return false;
  return true;
}

// The match is on the exact lower-case suffix; other names are served as plain bytes.
const char* ContentTypeOf(const std::string& name) {
  if (name.ends_with(".webm")) return "video/webm";
  if (name.ends_with(".png")) return "image/png";
  return "application/octet-stream";
}

}  // namespace

// `out` is written only on a match, so the caller's value survives an unknown name.
bool ParseFault(const std::string& name, Fault& out) {
  for (const FaultName& f : kFaults)
    if (name == f.name) {
      out = f.fault;
      return true;
    }
  return false;
}

// The fault is read from options_, since the parameter has already been moved from.
DevServer::DevServer(Options options) : options_(std::move(options)), fault_(options_.fault) {}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start(std::string& error) {
  // An earlier set is reused only when that was asked for and no expired certificate is wanted.
  // Reuse keeps the same CA, so a client that was given its file can go on using it.
  const bool kept = options_.keepCertificates && !options_.expiredCert && FindCertificates(options_.dir, certs_);
  if (!kept && !MakeCertificates(options_.dir, options_.expiredCert, certs_, error)) return false;
  server_ = std::make_unique<httplib::SSLServer>(certs_.certFile.c_str(), certs_.keyFile.c_str());
  if (!server_->is_valid()) {
    error = "cannot load the server certificate from " + options_.dir;
    return false;
  }
  // Routes are registered before the port is known, so handlers must read port_ when a request
  // arrives and not while being set up.
  Route();
  // Port 0 lets the system pick a free one. Either way a failed bind ends as a value below 1,
  // which the next test catches.
  port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                             : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port);
    return false;
  }
  // Binding is done before the thread starts, so a port already in use is reported by Start
  // itself, and port_ is final before any handler can read it.
  thread_ = std::thread([this] {
    server_->listen_after_bind();
    listenerEnded_ = true;
  });
  return true;
}

void DevServer::Stop() {
  // Set first, because the waiting loops in the handlers poll it; otherwise the join below could
  // last as long as a hanging request.
  stopping_ = true;
  // A stop before the listener has begun is lost (it would then wait in accept for ever):
  // wait until it listens, or has given up on its own.
  if (thread_.joinable())
    while (!server_->is_running() && !listenerEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Both tests matter when Start failed early or never ran: there may be no server, or a server
  // without a thread. They also let the destructor call Stop again after an explicit one.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

// An empty body clears the override, and the list comes from the file or the built-in entries
// again.
void DevServer::SetList(std::string body) {
  std::lock_guard<std::mutex> lock(mutex_);
  list_ = std::move(body);
}

// A body set here answers ad requests of every format; an empty one brings back the built-in
// decisions.
void DevServer::SetAdDecision(std::string body) {
  std::lock_guard<std::mutex> lock(mutex_);
  adDecision_ = std::move(body);
}

// Returns a copy taken under the lock, since a handler may append at any moment. The two getters
// below do the same.
std::vector<std::string> DevServer::listQueries() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return listQueries_;
}

std::vector<std::string> DevServer::analyticsEvents() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return analytics_;
}

std::vector<std::string> DevServer::adRequests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return adRequests_;
}

// `into` must be one of the vectors guarded by mutex_. The caller must not hold that mutex, which
// cannot be locked twice by one thread.
void DevServer::Remember(std::vector<std::string>& into, std::string value) {
  std::lock_guard<std::mutex> lock(mutex_);
  into.push_back(std::move(value));
}

// The first source that is set wins: the body from SetList, then the list file, then two built-in
// entries. The inner block drops the lock before any file is read.
std::string DevServer::ListBody() const {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!list_.empty()) return list_;
  }
  if (!options_.listFile.empty()) {
    // The file is read again for each request, so an edit shows without a restart. One that cannot
    // be opened gives an empty body.
    std::ifstream in(options_.listFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const std::string media = address() + "/media/";
  nlohmann::json apps = nlohmann::json::array();
  apps.push_back({{"Platform", 1},
                  {"Package", "dev.bulwark.menu"},
                  {"Title", "Bulwark: the menu"},
                  {"Description", "A look at the main menu"},
                  {"URL", address() + "/apps/menu"},
                  {"VideoURL", media + "menu.webm"}});
  apps.push_back({{"Platform", 1},
                  {"Package", "dev.bulwark.play"},
                  {"Title", "Bulwark: in play"},
                  {"Description", "A few seconds of play"},
                  {"URL", "market://details?id=dev.bulwark.play"},
                  {"VideoURL", media + "play.webm"}});
  return apps.dump();
}

bool DevServer::PageMayCall(const std::string& origin) const {
  // The comparison is exact, so scheme, host and port must all match an entry. A request without
  // an Origin header gets no permission headers.
  return !origin.empty() &&
         std::find(options_.pageOrigins.begin(), options_.pageOrigins.end(), origin) != options_.pageOrigins.end();
}

// A page's fetch sends its origin; only the pages named in the options get it echoed
// back (never "*", which would let any site read the services through its visitors).
// The JSON posts are preflighted: the browser first asks with OPTIONS.
void DevServer::AnswerPages() {
  httplib::SSLServer& s = *server_;
  // Running after the routes, this covers their answers, errors and preflights included, without
  // each handler having to set the headers. Vary keeps a cache from giving one origin's answer to
  // another.
  s.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string origin = req.get_header_value("Origin");
    if (!PageMayCall(origin)) return;
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
  });
  s.Options(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
    if (!PageMayCall(req.get_header_value("Origin"))) {
      res.status = 403;
      return;
    }
    // The allowed origin itself is added by the handler above. Content-Type has to be listed
    // because a JSON body is not among the types a page may post without a preflight; the browser
    // may remember this answer for 600 seconds.
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "GET, POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  });
}

void DevServer::Route() {
  httplib::SSLServer& s = *server_;

  // Holds back every request by the current delay. It sleeps in steps of 10 ms so that Stop can
  // cut a long delay short, and Unhandled then lets the normal routing go on.
  s.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs_.load());
    while (!stopping_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  AnswerPages();

  s.Get(kListPath, [this](const httplib::Request& req, httplib::Response& res) {
    // The raw query as it arrived, before any decoding.
    const size_t q = req.target.find('?');
    // Stored before the fault is chosen, so requests that are answered badly are recorded too. The
    // question mark is kept: a target ending in "?a=1" is stored as "?a=1", and one without a
    // query as an empty string.
    Remember(listQueries_, q == std::string::npos ? "" : req.target.substr(q));
    switch (fault_.load()) {
      case Fault::None:
        return res.set_content(ListBody(), "application/json");
      case Fault::Hang:
        // 600 waits of 50 ms hold the request for about 30 seconds, unless the server is stopping.
        for (int i = 0; i < 600 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return res.set_content("[]", "application/json");
      case Fault::Reset: {
        // Promises 4 KiB, sends half, then drops the connection.
        res.set_content_provider(4096, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
          // The first call, at offset 0, writes 2048 of the 4096 promised bytes. The next comes
          // with offset 2048, and returning false aborts the response.
          if (offset > 0) return false;
          const std::string half(2048, ' ');
          sink.write(half.data(), half.size());
          return true;
        });
        return;
      }
      case Fault::Status500:
        // The body is still a valid empty list, so only the status tells the client of the
        // failure.
        res.status = 500;
        return res.set_content("[]", "application/json");
      case Fault::Huge:
        // 5 << 20 is 5,242,880 spaces between two brackets: still valid JSON, so the size alone is
        // what the client has to cope with.
        return res.set_content("[" + std::string(5 << 20, ' ') + "]", "application/json");
      case Fault::InvalidJson:
        return res.set_content("[{\"Title\": \"cut off", "application/json");
      case Fault::WrongTypes:
        // This parses as JSON, but the platform is a string, the title a number and the video URL
        // an array.
        return res.set_content(R"([{"Platform": "one", "Title": 7, "VideoURL": []}])", "application/json");
      case Fault::EmptyList:
        return res.set_content("[]", "application/json");
      case Fault::InvalidUtf8:
        // The bytes 0xff and 0xfe never occur in valid UTF-8, while the structure around them is
        // sound.
        return res.set_content("[{\"Title\": \"\xff\xfe bad\"}]", "application/json");
    }
  });

  s.Get(R"(/media/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.matches[1];
    std::ifstream in(std::filesystem::path(options_.mediaDir) / name, std::ios::binary);
    // A refused name, an unset media folder and a file that cannot be opened all give the same
    // 404.
    if (!IsPlainName(name) || options_.mediaDir.empty() || !in) {
      res.status = 404;
      return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    res.set_content(bytes.str(), ContentTypeOf(name));
  });

  // Redirects for the client's tests: to plain http, and a loop.
  s.Get("/redirect/http", [this](const httplib::Request&, httplib::Response& res) {
    // Leads from https to plain http on the same host and port, to show how the client treats such
    // a downgrade.
    res.set_redirect("http://127.0.0.1:" + std::to_string(port_) + kListPath);
  });
  s.Get("/redirect/list", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(kListPath); });
  s.Get("/redirect/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/redirect/loop"); });

  s.Get(R"(/apps/([^/]+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("<!doctype html><title>" + std::string(req.matches[1]) + "</title><p>A promoted app.</p>",
                    "text/html");
  });

  // One ad decision per format: which creative to show, where a tap leads, the reward.
  s.Get("/ads/decision", [this](const httplib::Request& req, httplib::Response& res) {
    const std::string format = req.get_param_value("format");
    // Recorded before the format is checked, so unknown formats, and an empty one when the
    // parameter is missing, appear in adRequests too.
    Remember(adRequests_, format);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!adDecision_.empty()) return res.set_content(adDecision_, "application/json");
    }
    const std::string media = address() + "/media/";
    // Both URL fields are present in every built-in decision; the one that does not apply stays
    // empty. A rewarded ad gets a video and 5 seconds, the other two formats an image and 0.
    nlohmann::json decision = {{"format", format},
                               {"imageURL", ""},
                               {"videoURL", ""},
                               {"clickURL", address() + "/apps/menu"},
                               {"rewardSeconds", 0}};
    if (format == "banner" || format == "interstitial") {
      decision["imageURL"] = media + "menu.png";
    } else if (format == "rewarded") {
      decision["videoURL"] = media + "play.webm";
      decision["rewardSeconds"] = 5;
    } else {
      res.status = 400;
      return res.set_content(R"({"error":"unknown format"})", "application/json");
    }
    res.set_content(decision.dump(), "application/json");
  });

  // Takes {"events": [{"id": ..., ...}, ...]} and acknowledges the ids it kept.
  s.Post("/analytics/collect", [this](const httplib::Request& req, httplib::Response& res) {
    // With exceptions turned off, a body that is not JSON comes back as a discarded value and gets
    // the 400 below.
    nlohmann::json doc = nlohmann::json::parse(req.body, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
      res.status = 400;
      return res.set_content(R"({"error":"expected {\"events\": [...]}"})", "application/json");
    }
    nlohmann::json ack = nlohmann::json::array();
    std::ofstream file(std::filesystem::path(options_.dir) / "analytics-received.jsonl", std::ios::app);
    for (const nlohmann::json& event : doc["events"]) {
      // An event without an id is skipped and not acknowledged, while the rest of the batch is
      // still taken: [{"id":7},{"x":1}] is answered with {"ack":[7]}.
      if (!event.is_object() || !event.contains("id")) continue;
      Remember(analytics_, event.dump());
      // dump() without an indent escapes line breaks inside strings, so each event takes exactly
      // one line. The file is opened for appending and keeps events from earlier runs. An id sent
      // twice is stored and acknowledged twice.
      file << event.dump() << '\n';
      ack.push_back(event["id"]);
    }
    res.set_content(nlohmann::json{{"ack", ack}}.dump(), "application/json");
  });

  s.Get("/analytics/received", [this](const httplib::Request&, httplib::Response& res) {
    nlohmann::json all = nlohmann::json::array();
    // Works on the copy from analyticsEvents, so the lock is not held while parsing. It shows what
    // this server object has received, not what earlier runs left in the file.
    for (const std::string& e : analyticsEvents()) all.push_back(nlohmann::json::parse(e));
    res.set_content(all.dump(), "application/json");
  });
}

}  // namespace devserver
