/*
 * Runs HttpClient against HTTPS servers on this machine, which the tests can tell to misbehave and
 * ask what they received. A request goes out with Send, and its callback runs from a later
 * Deliver, so the plain tests pump Deliver themselves while the coroutine test leaves that to the
 * frame loop. The cases cover answers, failures, certificates, downloads to a file, cancelling and
 * awaiting.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/scene/FrameLoop.h"
#include "tests/support/LocalServer.h"

using namespace engine;
using testing_support::LocalServer;
using testing_support::TempDir;

namespace {

// Sends one request and delivers until its callback has run (or ten seconds passed).
HttpResponse RunToEnd(HttpClient& http, HttpRequest request) {
  HttpResponse got;
  bool done = false;
  http.Send(std::move(request), [&](HttpResponse& r) {
    // The callback gets a response it may change, so the body is moved out instead of copied.
    got = std::move(r);
    done = true;
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    // The callback runs inside this call, on the test's own thread, so done needs no lock.
    http.Deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(done) << request.url;
  return got;
}

HttpRequest To(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

// Each test gets its own server, scene and client, so a fault set in one never reaches the next.
// The scene is declared before http because the reference is taken from it.
class Http : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.started());
    // These settings name the server's own CA file; without it the server's certificate is
    // refused.
    http.Configure(server.ClientSettings());
  }
  LocalServer server;
  Scene scene;
  HttpClient& http = scene.System<HttpClient>();
};

TEST_F(Http, GetsTheListAndFollowsAnHttpsRedirect) {
  for (const char* path : {devserver::DevServer::kListPath, "/redirect/list"}) {
    HttpResponse r = RunToEnd(http, To(server.url(path) + "?pkg=a.b&plt=1"));
    EXPECT_TRUE(r.ok()) << path << ": " << r.error;
    EXPECT_EQ(r.status, 200);
    // An opening bracket shows that the list itself came back, also after the redirect.
    EXPECT_EQ(r.body.front(), '[') << path;
  }
}

TEST_F(Http, PostsABodyAndReadsTheAnswer) {
  HttpRequest post = To(server.url("/analytics/collect"));
  post.method = "POST";
  post.contentType = "application/json";
  post.body = R"({"events": [{"id": 7, "status": "Start"}]})";
  HttpResponse r = RunToEnd(http, post);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.body, R"({"ack":[7]})");
  // The answer alone does not prove the event was stored, so the server is asked too: one event
  // sent, one kept.
  EXPECT_EQ(server->analyticsEvents().size(), 1u);
}

// Every way a transfer can go wrong ends in one callback with a readable error.
TEST_F(Http, FailuresEndWithAnErrorText) {
  using devserver::Fault;
  // errorHas is only a piece of the expected text. In the 5 MiB case 5242880 bytes meet the
  // default limit of 1048576, as the request sets none of its own.
  struct Case {
    const char* name;
    Fault fault;
    const char* path;
    const char* errorHas;
  } cases[] = {
      {"500", Fault::Status500, devserver::DevServer::kListPath, "HTTP 500"},
      {"5 MiB", Fault::Huge, devserver::DevServer::kListPath, "larger than 1048576 bytes"},
      {"hangs", Fault::Hang, devserver::DevServer::kListPath, "timed out"},
      {"reset mid-body", Fault::Reset, devserver::DevServer::kListPath, "transfer closed"},
      {"redirect to http", Fault::None, "/redirect/http", "http"},
      {"redirect loop", Fault::None, "/redirect/loop", "redirects"},
  };
  for (const Case& c : cases) {
    // Set on every pass, None included; otherwise the reset of the fourth case would still be on
    // for the two redirect cases.
    server->SetFault(c.fault);
    HttpResponse r = RunToEnd(http, To(server.url(c.path)));
    EXPECT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.name << ": " << r.error;
    // Holds even when part of the body had arrived, as in the reset case: a caller never sees half
    // an answer.
    EXPECT_TRUE(r.body.empty()) << c.name;
  }
}

TEST_F(Http, RefusedUnknownCaAndExpiredCertificatesFail) {
  LocalServer other;  // a second CA the client was not told about
  devserver::DevServer::Options expiredCert;
  expiredCert.expiredCert = true;
  LocalServer expired(expiredCert);
  // Each case pairs an address with the CA file to trust. The expired server comes with its own
  // CA, so the date is the only thing wrong with it. The piece "onnect" matches with either a
  // capital or a small c.
  struct Case {
    const char* name;
    std::string url;
    std::string caFile;
    const char* errorHas;
  } cases[] = {
      {"refused", "https://127.0.0.1:" + std::to_string(testing_support::ClosedPort()) + "/", server.caFile(),
       "onnect"},
      {"unknown CA", other.url("/"), server.caFile(), "certificate"},
      {"system CAs only", server.url("/"), "", "certificate"},
      {"expired", expired.url("/"), expired.caFile(), "expired"},
  };
  for (const Case& c : cases) {
    // Starts again from the server's settings, so only the CA file differs between cases.
    HttpClient::Settings settings = server.ClientSettings();
    settings.caFile = c.caFile;
    http.Configure(settings);
    HttpResponse r = RunToEnd(http, To(c.url));
    EXPECT_FALSE(r.ok()) << c.name;
    // No HTTP exchange took place, so there is no status to report, unlike the HTTP 500 case
    // above.
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_NE(r.error.find(c.errorHas), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST_F(Http, StreamsToAFileOnlyWhenComplete) {
  TempDir dir("http");
  const std::string target = (dir.path() / "menu.webm").string();
  HttpRequest get = To(server.url("/media/menu.webm"));
  get.saveTo = target;
  get.maxBytes = 1000;  // smaller than the clip: fails and leaves nothing behind
  EXPECT_FALSE(RunToEnd(http, get).ok());
  // An empty directory rules out both the target and its .part file.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  // 64 << 20 is 67108864 bytes, ample for the clip. RunToEnd takes the request by value, so the
  // same one can be sent again.
  get.maxBytes = 64 << 20;
  HttpResponse r = RunToEnd(http, get);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.body.empty());
  // Also confirms that the clip really is over the 1000 bytes that stopped the first try.
  EXPECT_GT(std::filesystem::file_size(target), 1000u);
  EXPECT_FALSE(std::filesystem::exists(target + ".part"));
}

TEST_F(Http, ADownloadNeverWritesThroughALinkPlantedAtItsPartFile) {
  TempDir dir("http-link");
  const std::string target = (dir.path() / "menu.webm").string();
  const std::string outside = (dir.path() / "outside.txt").string();
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // download starts.
  std::ofstream(outside) << "not ours";
  std::filesystem::create_symlink(outside, target + ".part");
  HttpRequest get = To(server.url("/media/menu.webm"));
  get.saveTo = target;
  const HttpResponse r = RunToEnd(http, get);
  EXPECT_FALSE(r.ok());
  EXPECT_NE(r.error.find("symbolic link"), std::string::npos) << r.error;
  // "not ours" is 8 characters, so a size of 8 means the file was neither cut short nor added to.
  EXPECT_EQ(std::filesystem::file_size(outside), 8u);
  // The link is left as it was, not removed to make room for the download.
  EXPECT_TRUE(std::filesystem::is_symlink(target + ".part"));
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(Http, ACancelledRequestNeverCallsBack) {
  // With the server holding its answer, the request is still under way when Cancel comes.
  server->SetFault(devserver::Fault::Hang);
  bool called = false;
  const uint64_t id = http.Send(To(server.url(devserver::DevServer::kListPath)), [&](HttpResponse&) { called = true; });
  http.Cancel(id);
  // Fifty rounds of 2 ms give a stray callback at least 100 ms to show up.
  for (int i = 0; i < 50; ++i) {
    http.Deliver();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_FALSE(called);
  EXPECT_EQ(http.pendingCount(), 0u);
}

// A frame task awaits the answer while the frames go on.
class Fetcher : public Component {
public:
  std::string url;
  HttpResponse response;
  bool done = false;
  // The address is read once the task starts, so the tests set url right after adding the
  // component, before the next frame.
  void Start() override { StartTask(Fetch()); }
  // The coroutine is suspended at co_await and picks up again during a later frame. done is set
  // last, so once it is true the response is filled in.
  Task Fetch() {
    response = co_await scene().System<HttpClient>().Get(url);
    done = true;
  }
};

TEST_F(Http, AFrameTaskAwaitsTheAnswerWithoutHoldingUpFrames) {
  server->SetFault(devserver::Fault::Hang);  // answers only after the 2 s timeout
  FrameLoop loop(scene);
  auto* fetcher = scene.CreateObject("fetcher")->Add<Fetcher>();
  fetcher->url = server.url(devserver::DevServer::kListPath);
  // Frames go on while the server holds the request.
  while (server->listQueries().empty()) {
    loop.Frame(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // These frames run without sleeping, well within the 2 s timeout, so the first fetch must still
  // be waiting.
  for (int i = 0; i < 20; ++i) loop.Frame(1.0f / 30);
  EXPECT_FALSE(fetcher->done);
  auto* second = scene.CreateObject("second")->Add<Fetcher>();
  second->url = server.url("/apps/other");  // answered at once, while the first still hangs
  // Ten seconds leave room for the first request's 2 s timeout and still end the test if an answer
  // never comes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(fetcher->done && second->done) && std::chrono::steady_clock::now() < deadline) {
    loop.Frame(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(second->done);
  EXPECT_TRUE(second->response.ok()) << second->response.error;
  ASSERT_TRUE(fetcher->done);
  EXPECT_NE(fetcher->response.error.find("timed out"), std::string::npos) << fetcher->response.error;
}

}  // namespace

// A server stopped right after it started (a test that never reaches it) stops: the stop
// once came before the listener ran, and the listener then waited for ever.
TEST(LocalServerLife, AServerStoppedAtOnceStops) {
  // Whether the stop beats the listener is a matter of timing, so it is tried fifty times. Each
  // server is destroyed at the end of its pass, and a failure would show as a test that hangs.
  for (int i = 0; i < 50; ++i) {
    LocalServer server;
    ASSERT_TRUE(server.started());
  }
}
