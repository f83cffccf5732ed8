#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/devserver/Certificates.h"

namespace httplib {
class SSLServer;
}

namespace devserver {

// How the cross-promotion endpoint misbehaves, for the fault tests.
enum class Fault { None, Hang, Reset, Status500, Huge, InvalidJson, WrongTypes, EmptyList, InvalidUtf8 };
bool ParseFault(const std::string& name, Fault& out);

// The game's services on loopback over HTTPS, for development and tests: the
// cross-promotion list, its videos, ad decisions and creatives, and an analytics
// collector that keeps what it received.
class DevServer {
public:
  static constexpr const char* kListPath = "/crosspromotion/serve_ads_video.php";

  struct Options {
    std::string dir;       // certificates and the collector's file go here
    std::string mediaDir;  // the clips and pictures served under /media/
    int port = 0;          // 0: any free port
    bool expiredCert = false;
    Fault fault = Fault::None;
    // Origins of pages that may call the services from a browser ("http://127.0.0.1:8080"),
    // matched exactly; a page of any other origin gets no CORS answer, so its browser
    // keeps the answers from it.
    std::vector<std::string> pageOrigins;
    // Serve the certificates an earlier run left in `dir`, when they are all there: a
    // restarted server is then the same peer to a client that trusts it by its key.
    bool keepCertificates = false;
    // The list served at kListPath, read from this file at each request (empty: the
    // built-in list, or SetList's).
    std::string listFile;
  };

  explicit DevServer(Options options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Makes the certificates, binds 127.0.0.1 and serves on a thread of its own.
  bool Start(std::string& error);
  void Stop();

  int port() const { return port_; }
  std::string address() const { return "https://127.0.0.1:" + std::to_string(port_); }
  const CertificatePaths& certificates() const { return certs_; }

  void SetFault(Fault fault) { fault_ = fault; }
  // Every answer waits this long first: a slow network, for benchmarks. 0: none.
  void SetDelay(int milliseconds) { delayMs_ = milliseconds; }
  // Replaces the list served at kListPath (a JSON array); empty restores the built-in one.
  void SetList(std::string body);

  // Replaces every ad decision with this body (answered 200); empty restores the built-in ones.
  void SetAdDecision(std::string body);

  // What has arrived so far, for tests: the list's query strings, the analytics events
  // (one JSON object each) and the ad formats asked for.
  std::vector<std::string> listQueries() const;
  std::vector<std::string> analyticsEvents() const;
  std::vector<std::string> adRequests() const;

private:
  void Route();
  void AnswerPages();
  bool PageMayCall(const std::string& origin) const;
  std::string ListBody() const;
  void Remember(std::vector<std::string>& into, std::string value);

  Options options_;
  CertificatePaths certs_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<Fault> fault_{Fault::None};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listenerEnded_{false};
  std::atomic<int> delayMs_{0};

  mutable std::mutex mutex_;
  std::string list_;
  std::string adDecision_;
  std::vector<std::string> listQueries_;
  std::vector<std::string> analytics_;
  std::vector<std::string> adRequests_;
};

}  // namespace devserver
