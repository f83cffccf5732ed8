// The development server answers a browser page's cross-origin calls for the pages it
// was told about, and for no other.
#include <httplib.h>

#include <fstream>
#include <iterator>

#include "tests/support/LocalServer.h"

namespace {

using testing_support::LocalServer;

// An origin is scheme, host and port together. The near misses tried further down each change just
// one of the three.
constexpr const char* kPage = "http://127.0.0.1:8080";

// Status 0 means that no HTTP answer came back at all; a header the server did not send is an
// empty string.
struct Answer {
  int status = 0;
  std::string allowOrigin, allowMethods, allowHeaders, vary;
};

// Sends one request and gathers the headers that decide what a browser would let a page see. An
// empty origin sends no Origin header, and a method other than OPTIONS or POST goes out as GET.
Answer Ask(LocalServer& server, const std::string& method, const std::string& path, const std::string& origin) {
  httplib::SSLClient client("127.0.0.1", server->port());
  client.set_ca_cert_path(server.caFile().c_str());
  // The server signs with its own authority, so the client is given that CA file; a failed check
  // ends as status 0.
  client.enable_server_certificate_verification(true);
  httplib::Headers headers;
  if (!origin.empty()) headers.emplace("Origin", origin);
  // These two headers are what a browser adds when it asks leave for a JSON POST, making the
  // request a preflight.
  if (method == "OPTIONS") {
    headers.emplace("Access-Control-Request-Method", "POST");
    headers.emplace("Access-Control-Request-Headers", "content-type");
  }
  httplib::Result r = method == "OPTIONS" ? client.Options(path.c_str(), headers)
                      : method == "POST"  ? client.Post(path.c_str(), headers, R"({"events":[]})", "application/json")
                                          : client.Get(path.c_str(), headers);
  Answer a;
  if (!r) return a;
  a.status = r->status;
  a.allowOrigin = r->get_header_value("Access-Control-Allow-Origin");
  a.allowMethods = r->get_header_value("Access-Control-Allow-Methods");
  a.allowHeaders = r->get_header_value("Access-Control-Allow-Headers");
  a.vary = r->get_header_value("Vary");
  return a;
}

devserver::DevServer::Options ForPage() {
  devserver::DevServer::Options options;
  options.pageOrigins = {kPage};
  return options;
}

TEST(DevServerPages, TheNamedPageIsAnsweredWithItsOwnOriginOnEveryService) {
  LocalServer server(ForPage());
  ASSERT_TRUE(server.started());
  // The last row matters too: without the CORS headers on an error, a page could not even read the
  // 404.
  const struct {
    const char* method;
    const char* path;
    int status;
  } cases[] = {{"GET", devserver::DevServer::kListPath, 200},
               {"GET", "/ads/decision?format=rewarded", 200},
               {"GET", "/media/play.webm", 200},
               {"POST", "/analytics/collect", 200},
               {"GET", "/media/missing.webm", 404}};
  for (const auto& c : cases) {
    const Answer a = Ask(server, c.method, c.path, kPage);
    EXPECT_EQ(a.status, c.status) << c.method << " " << c.path;
    EXPECT_EQ(a.allowOrigin, kPage) << c.method << " " << c.path;
    // Tells caches that the answer depends on the asking origin, so one page's copy is not handed
    // to another.
    EXPECT_EQ(a.vary, "Origin") << c.method << " " << c.path;
  }
}

TEST(DevServerPages, ThePreflightOfAPostIsAnsweredForTheNamedPageOnly) {
  LocalServer server(ForPage());
  ASSERT_TRUE(server.started());
  const Answer ok = Ask(server, "OPTIONS", "/analytics/collect", kPage);
  EXPECT_EQ(ok.status, 204);
  EXPECT_EQ(ok.allowOrigin, kPage);
  EXPECT_NE(ok.allowMethods.find("POST"), std::string::npos);
  // The search is case-sensitive, so the answer must spell it this way although the request asked
  // in lower case.
  EXPECT_NE(ok.allowHeaders.find("Content-Type"), std::string::npos);

  const Answer other = Ask(server, "OPTIONS", "/analytics/collect", "http://127.0.0.1:9999");
  // Without a successful preflight the browser never sends the POST itself.
  EXPECT_EQ(other.status, 403);
  EXPECT_EQ(other.allowOrigin, "");
}

TEST(DevServerPages, OtherOriginsAndNoOriginGetNoCorsAnswer) {
  // Another port is another origin; "null" is what sandboxed frames and file pages send.
  for (const char* origin : {"http://127.0.0.1:9999", "https://127.0.0.1:8080", "http://localhost:8080", "null", ""}) {
    LocalServer server(ForPage());
    ASSERT_TRUE(server.started());
    const Answer a = Ask(server, "GET", devserver::DevServer::kListPath, origin);
    // The request is still served; it is the missing header that makes a browser keep the answer
    // from the page.
    EXPECT_EQ(a.status, 200) << origin;  // the desktop sends no origin and is served as before
    EXPECT_EQ(a.allowOrigin, "") << origin;
  }
  LocalServer none;  // told of no page at all
  ASSERT_TRUE(none.started());
  EXPECT_EQ(Ask(none, "GET", devserver::DevServer::kListPath, kPage).allowOrigin, "");
  EXPECT_EQ(Ask(none, "OPTIONS", "/analytics/collect", kPage).status, 403);
}

// A test restarts the server as a peer its browser already trusts by key.
TEST(DevServerPages, ARestartKeepingItsCertificatesServesTheSameOnes) {
  // Declared outside the servers, so the certificate files outlast each of them.
  testing_support::TempDir dir("devserver-keep");
  const auto serverCert = [&] {
    std::ifstream in(dir.path() / "server.pem");
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // The certificate is read while the server still exists; the server is destroyed on return,
  // before the next start.
  const auto start = [&](bool keep) {
    devserver::DevServer::Options options;
    options.dir = dir.str();
    options.keepCertificates = keep;
    devserver::DevServer server(options);
    std::string error;
    EXPECT_TRUE(server.Start(error)) << error;
    return serverCert();
  };
  // The order matters: the first start writes the certificates, the second must find and keep
  // them, and the third must replace them.
  const std::string first = start(false);
  EXPECT_EQ(start(true), first);
  EXPECT_NE(start(false), first);
}

}  // namespace
