/*
 * Runs the cross-promotion panel against a local HTTPS server: a list of apps is fetched, kept as
 * text in the settings, and its clips play when the main menu is shown again. A typical test
 * shapes the server's list or fault, launches a game, settles until no request is in flight, then
 * brings the menu back and looks at the panel, the video journal, the log and the cache. Server,
 * settings and clips outlive a single game within a test, so one run can seed the next. The last
 * test needs neither server nor boot and drives the panel in a bare scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/AnalyticsUploader.h"
#include "engine/sdk/OutboxAnalytics.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/PromoPanel.h"
#include "game/services/AdsManager.h"
#include "game/services/CPVideo.h"
#include "game/services/SDKController.h"
#include "game/ui/UIMainMenu.h"
#include "tests/game/support/BootedGame.h"
#include "tests/support/LocalServer.h"

using devserver::Fault;
using testing_support::BootedGame;
using testing_support::LocalServer;
using testing_support::TempDir;
using testing_support::TempSettings;

namespace {

// The settings entry that holds the fetched list. Store and Cached both use it, so it must stay
// the same as the key the game writes.
const char* kCacheKey = "cpvideo";

// The real game booted headless against the development server.
class CrossPromotion : public ::testing::Test {
protected:
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a server that
  // did not start.
  void SetUp() override { ASSERT_TRUE(server.started()); }

  // The hook runs before the scene is built, so the client already has its address and CA file
  // when the game sends its first request. `more` comes last and can therefore replace what was
  // set before it. Consent is not asked here: BootedGame stores an answer with both switches off.
  void Launch(const std::string& servicesUrl, const std::string& caFile,
              const std::function<void(engine::Scene&)>& more = {}) {
    game = std::make_unique<BootedGame>(settings.path(), 1, false, [&](engine::Scene& scene) {
      engine::HttpClient::Settings http;
      http.caFile = caFile;
      http.servicesUrl = servicesUrl;
      http.timeoutMs = 4000;  // roomy for a loaded machine; the hanging server waits this long
      scene.System<engine::HttpClient>().Configure(http);
      // The folder belongs to the fixture, so a clip downloaded in one run is still there after a
      // relaunch.
      scene.System<engine::VideoService>().cacheDir = clips.str();
      scene.log.SetDebugEnabled(true);
      // LogLines searches the captured lines; the empty sink does not stop the capture.
      scene.log.StartCapture();
      scene.log.SetSink([](auto, auto) {});
      if (more) more(scene);
    });
    ASSERT_TRUE(game->Boot());
  }
  void Launch() { Launch(server->address(), server.caFile()); }

  // A value in the settings file before the game starts.
  void Store(const std::string& value) {
    // The store is a temporary that is gone at the end of its statement, before a later Launch
    // opens the same file.
    engine::Log quiet;
    quiet.SetSink([](auto, auto) {});
    engine::SettingsStore(quiet, settings.path()).SetString(kCacheKey, value);
  }
  // Needs a running game, since it reads through the scene's own store; `game` is null after a
  // reset.
  std::string Cached() { return game->scene.settings().GetString(kCacheKey, ""); }
  std::string Wrapped(const std::string& body) { return "{\"apps\":" + body + "}"; }

  // Runs frames until no request is in flight; returns how many frames that took.
  int Settle() {
    // The body runs before the first check, so a request started by that frame is counted too. The
    // sleep gives the network real time to work, and the 10 second limit lies well above the
    // client's 4 second timeout, so a hanging request should end by itself first. The closing
    // frame is not part of the returned count.
    int frames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      game->Frame();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (http().pendingCount() > 0 && std::chrono::steady_clock::now() < deadline);
    game->Frame();
    EXPECT_EQ(http().pendingCount(), 0u) << "a request never ended";
    return frames;
  }
  // Leaves the main menu for the upgrade screen and comes back: one more showing.
  void ShowMenuAgain() {
    // The boot's own showing of the menu is the first, so the first call of this makes the second.
    // Settling afterwards waits for the list or clip that the showing asked for.
    game->handles.uiMaster->UIState(1);
    game->handles.uiMaster->UIState(0);
    Settle();
  }
  // Counts lines, not occurrences. The log belongs to the scene, so the count starts afresh with a
  // new Launch.
  size_t LogLines(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : game->scene.log.captured()) n += line.find(text) != std::string::npos;
    return n;
  }

  engine::HttpClient& http() { return game->scene.System<engine::HttpClient>(); }
  game::SDKController& sdk() { return *game->handles.sdkController; }
  game::CPVideo& panel() { return *sdk().cpVideo; }
  // The journal holds entries such as "play <path>" and "stop" in the order they happened. It
  // lives in the scene, so the reference must not be kept across a relaunch.
  std::vector<std::string>& played() { return game->scene.System<engine::VideoService>().recorder()->journal; }

  // Members are destroyed in reverse order: the game goes first, while its server, settings file
  // and clip folder still exist.
  LocalServer server;
  TempSettings settings;
  TempDir clips{"clips"};
  std::unique_ptr<BootedGame> game;
};

TEST_F(CrossPromotion, FromTheSecondShowingEachAppPlaysTwiceFromTheCacheWhenTheFetchFails) {
  server->SetList(R"([{"Title": "Zero", "URL": "https://a.example/0", "VideoURL": ")" + server.url("/media/menu.webm") +
                  R"("}, {"Title": "One", "URL": "market://details?id=one",
                  "VideoURL": ")" +
                  server.url("/media/play.webm") + R"("}])");
  // Seed the cache with what the server serves, then make the server fail.
  Launch();
  // This first run leaves both the list and its text in the cache; the text is compared again at
  // the end of the test.
  Settle();
  const std::string cached = Cached();
  ASSERT_TRUE(sdk().isLoaded());
  game.reset();
  server->SetFault(Fault::Status500);

  Launch();
  Settle();
  // The two states differ here: cpApps is filled from the cache, while isLoaded stays false until
  // a fetch succeeds in this run.
  ASSERT_TRUE(sdk().cpApps);
  EXPECT_EQ(sdk().cpApps->Apps().size(), 2u);
  EXPECT_FALSE(sdk().isLoaded());
  EXPECT_FALSE(panel().object().switchedOn()) << "the first showing after the boot plays nothing";
  EXPECT_TRUE(played().empty());

  game->scene.random.Script({1, 0});  // the second showing draws app 1, the fourth app 0
  // Indexed by showing - 2. Showings 2 and 3 share the first draw, app 1, and showing 4 takes the
  // second draw, app 0.
  const char* titles[] = {"One", "One", "Zero"};
  for (int showing = 2; showing <= 4; ++showing) {
    // The server outlives the games and keeps its earlier queries, so only the difference says
    // something about this showing.
    const size_t queriesBefore = server->listQueries().size();
    ShowMenuAgain();
    EXPECT_EQ(server->listQueries().size(), queriesBefore + 1) << "no list yet in this run: fetch again";
    EXPECT_EQ(sdk().currentCpApp().AppTitle(), titles[showing - 2]) << "showing " << showing;
    EXPECT_TRUE(panel().object().switchedOn()) << showing;
    EXPECT_EQ(panel().videoPlayer->state(), engine::VideoPlayer::State::Playing) << panel().videoPlayer->error();
    ASSERT_FALSE(played().empty());
    // The journal names the cached file and not the web address: the clip is played from disk.
    EXPECT_EQ(played().back(), "play " + panel().videoPlayer->CachePath(sdk().currentCpApp().VideoURL));
  }
  EXPECT_EQ(sdk().roll(), 3);
  game->handles.uiMaster->UIState(1);
  EXPECT_FALSE(panel().object().switchedOn()) << "hiding the menu stops the panel";
  EXPECT_EQ(played().back(), "stop");
  EXPECT_EQ(Cached(), cached);

  // The panel is hidden by now but still holds the link of the app it played last, "Zero".
  panel().Clicked();
  ASSERT_EQ(game->scene.app.openedUrls().size(), 1u);
  EXPECT_EQ(game->scene.app.openedUrls().back(), "https://a.example/0");
}

// While its clip downloads the panel shows nothing (no white box with a title) and takes
// no tap; its frame, title and picture come with the clip's first frame.
TEST_F(CrossPromotion, ThePanelShowsNothingUntilItsClipHasAFrame) {
  Launch();
  Settle();
  ASSERT_TRUE(sdk().isLoaded());
  // What of the panel would be drawn: its live images that are not see-through, its live texts.
  std::function<int(const engine::SceneObject&)> drawnIn = [&](const engine::SceneObject& o) {
    // An object that is not live hides its whole subtree, so its children are not visited. One
    // object with both an image and a text would count as two.
    if (!o.liveInTree()) return 0;
    int n = 0;
    if (const auto* image = o.Find<engine::Image>(); image && image->enabled && image->color.a > 0) ++n;
    if (o.Find<engine::Text>()) ++n;
    for (size_t i = 0; i < o.childCount(); ++i) n += drawnIn(*o.Child(i));
    return n;
  };
  auto drawn = [&] { return drawnIn(panel().object()); };
  auto& ui = game->scene.System<engine::UISystem>();
  const glm::vec2 centre = panel().Find<engine::UiRect>()->screenRect().center();

  // ShowMenuAgain is not used because it settles, and the clip would be there before the Loading
  // state could be seen.
  game->handles.uiMaster->UIState(1);
  game->handles.uiMaster->UIState(0);  // the first showing after the boot's: a clip is asked for
  ASSERT_TRUE(panel().object().switchedOn());
  ASSERT_EQ(panel().videoPlayer->state(), engine::VideoPlayer::State::Loading) << "not in the cache yet";
  game->Frame();
  EXPECT_EQ(drawn(), 0) << "nothing while the clip downloads";
  // Something else may lie under the point, so the check merely rules out the panel.
  EXPECT_NE(ui.Raycast(centre), &panel().object()) << "and no tap taken";

  Settle();
  ASSERT_EQ(panel().videoPlayer->state(), engine::VideoPlayer::State::Playing);
  EXPECT_TRUE(panel().faceShown());
  EXPECT_EQ(drawn(), 3) << "the frame, the picture and the title";
  EXPECT_EQ(ui.Raycast(centre), &panel().object());
}

TEST_F(CrossPromotion, FirstBootWithoutANetworkShowsNothingAndTriesAgainAtTheNextShowing) {
  // Nothing listens on this port, so the connection fails, and with a fresh settings file there is
  // no cached list to fall back on.
  Launch("https://127.0.0.1:" + std::to_string(testing_support::ClosedPort()), server.caFile());
  Settle();
  EXPECT_FALSE(sdk().cpApps);
  EXPECT_EQ(LogLines("fetching the list failed"), 1u);
  ShowMenuAgain();
  // One line for each attempt: the fetch at launch and the one started by the second showing.
  EXPECT_EQ(LogLines("fetching the list failed"), 2u);
  EXPECT_FALSE(panel().object().switchedOn());
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(Cached(), "");
}

TEST_F(CrossPromotion, AFetchedListIsCachedAsTheWrappedTextAndThePackageIsEncoded) {
  // The spacing and the field "Extra" must survive, which shows that the cache keeps the body as
  // it was received and does not write the parsed list out again.
  const std::string body =
      R"([{"Platform": 1, "Title": "T", "URL": "https://t.example", "VideoURL": "https://t.example/v.webm", "Extra": 5}])";
  server->SetList(body);
  Launch();
  Settle();
  EXPECT_TRUE(sdk().isLoaded());
  EXPECT_EQ(Cached(), Wrapped(body));
  EXPECT_EQ(Cached().rfind("{\"apps\":", 0), 0u);
  EXPECT_EQ(sdk().cpApps->Apps().at(0).AppTitle(), "T");
  EXPECT_EQ(sdk().urlAds(), server->address() + "/crosspromotion/serve_ads_video.php");

  // In "a&b c" the ampersand must become %26, or it would begin a new parameter, and the space
  // becomes %20. In "x=1#y" a bare # would end the query, so it becomes %23. The dot in "a.b"
  // needs no encoding.
  struct Case {
    const char* package;
    const char* query;
  } cases[] = {{"a.b", "?pkg=a.b&plt=1"}, {"a&b c", "?pkg=a%26b%20c&plt=1"}, {"x=1#y", "?pkg=x%3D1%23y&plt=1"}};
  for (const Case& c : cases) {
    sdk().packageApp = c.package;
    // Called directly, this asks the server again even though a list is already loaded.
    sdk().LoadCPVideo();
    Settle();
    EXPECT_EQ(server->listQueries().back(), c.query);
  }
}

TEST_F(CrossPromotion, ACorruptCacheIsIgnoredTheFetchStillStartsAndAGoodListReplacesIt) {
  // Three depths of damage: text that is not JSON, an "apps" that is an object and not an array,
  // and an entry whose Platform is a string and not a number.
  for (const char* corrupt : {"not json", R"({"apps": {}})", R"({"apps": [{"Platform": "x"}]})"}) {
    Store(corrupt);
    // The server fails at first, so that no good list can overwrite the corrupt text before it is
    // looked at.
    server->SetFault(Fault::Status500);
    const size_t queries = server->listQueries().size();
    Launch();
    Settle();
    EXPECT_EQ(LogLines("cached list is unreadable"), 1u) << corrupt;
    EXPECT_FALSE(sdk().cpApps) << corrupt;
    EXPECT_EQ(server->listQueries().size(), queries + 1) << corrupt;
    EXPECT_EQ(Cached(), corrupt) << "kept until a good list replaces it";

    server->SetFault(Fault::None);
    sdk().LoadCPVideo();
    Settle();
    EXPECT_TRUE(sdk().isLoaded()) << corrupt;
    // The brace after the bracket shows that the new list has at least one entry; an empty list
    // would read {"apps":[]}.
    EXPECT_EQ(Cached().rfind("{\"apps\":[{", 0), 0u) << corrupt;
    // Ends the game before the next round writes to the settings file.
    game.reset();
  }
}

// However the fetch fails, frames go on, the cached list stays and still plays.
TEST_F(CrossPromotion, ServerFaultsLeaveTheCachedListInPlace) {
  // The server answers normally here, which gives the good text that the rounds below start from.
  Launch();
  Settle();
  const std::string good = Cached();
  ASSERT_FALSE(good.empty());
  game.reset();

  // Only its CA file is used: the client then trusts a different authority from the one behind the
  // main server's certificate.
  LocalServer otherCa;
  devserver::DevServer::Options expiredOptions;
  // The client is given this server's own CA file, so the expiry is the one thing left to refuse.
  expiredOptions.expiredCert = true;
  LocalServer expired(expiredOptions);
  const std::string refused = "https://127.0.0.1:" + std::to_string(testing_support::ClosedPort());
  // A row pairs the fault set on the main server with the address and CA file given to the client.
  // The three rows without a fault fail while connecting, through the closed port or the
  // certificate.
  struct Case {
    const char* name;
    Fault fault;
    std::string url;
    std::string caFile;
  } cases[] = {
      {"refused", Fault::None, refused, server.caFile()},
      {"hangs", Fault::Hang, server->address(), server.caFile()},
      {"resets mid-body", Fault::Reset, server->address(), server.caFile()},
      {"500", Fault::Status500, server->address(), server.caFile()},
      {"5 MiB", Fault::Huge, server->address(), server.caFile()},
      {"invalid JSON", Fault::InvalidJson, server->address(), server.caFile()},
      {"wrong types", Fault::WrongTypes, server->address(), server.caFile()},
      {"invalid UTF-8", Fault::InvalidUtf8, server->address(), server.caFile()},
      {"unknown CA", Fault::None, server->address(), otherCa.caFile()},
      {"expired certificate", Fault::None, expired->address(), expired.caFile()},
  };
  for (const Case& c : cases) {
    server->SetFault(c.fault);
    // Written anew for each row, so a row that damaged the cache could not affect the next one.
    Store(good);
    Launch(c.url, c.caFile);
    const int frames = Settle();
    // The client gives up after 4000 ms and a round sleeps at least 2 ms, so about 2000 frames fit
    // at most. More than 30 leaves room for a slow machine, while a fetch that blocked the frame
    // would give just a few.
    if (c.fault == Fault::Hang) {
      EXPECT_GT(frames, 30) << "frames ran while the server held the request";
    }
    EXPECT_FALSE(sdk().isLoaded()) << c.name;
    EXPECT_EQ(Cached(), good) << c.name;
    ASSERT_TRUE(sdk().cpApps) << c.name;
    ShowMenuAgain();
    EXPECT_TRUE(panel().object().switchedOn()) << c.name << ": the cached list still plays";
    game.reset();
  }

  // An empty list is a good answer: it replaces the cache and nothing plays.
  server->SetFault(Fault::EmptyList);
  // Starts from a filled cache, so the empty list is seen to replace something.
  Store(good);
  Launch();
  Settle();
  EXPECT_EQ(Cached(), "{\"apps\":[]}");
  ShowMenuAgain();
  EXPECT_FALSE(panel().object().switchedOn());
}

// The list itself arrives; it is the clip's download that fails. The journal stays empty because
// playback is never reached, and the panel is switched off again.
TEST_F(CrossPromotion, AClipThatCannotBeFetchedStopsThePanelWithOneLogLine) {
  server->SetList(R"([{"Title": "Gone", "VideoURL": ")" + server.url("/media/missing.webm") + R"("}])");
  Launch();
  Settle();
  ShowMenuAgain();
  game->Frames(2);
  EXPECT_FALSE(panel().object().switchedOn());
  EXPECT_EQ(LogLines("the video cannot be played"), 1u);
  EXPECT_TRUE(played().empty());
}

// A machine without the video library: the player finds out at its first clip, as the
// real one does on its starter thread, and can never play one after that.
class NoVideoLibrary final : public engine::VideoBackend {
public:
  static constexpr const char* kWhy = "no video library here (libmpv.so.2: not found): clips are not shown";
  // The first call succeeds because the reason is still empty. Once TakeError has set it, a
  // further Open on this object fails at once and hands the reason back.
  bool Open(const std::string&, bool, std::string& error) override {
    if (!unavailable_.empty()) error = unavailable_;
    return unavailable_.empty();  // the first clip starts the player, which then fails
  }
  void Close() override {}
  void SetMuted(bool) override {}
  bool HasPicture() const override { return false; }
  // Reports the failure a single time: the first call stores the reason and returns it, later ones
  // return an empty text, meaning no new error.
  std::string TakeError() override {
    if (!unavailable_.empty()) return {};
    unavailable_ = kWhy;
    return unavailable_;
  }
  std::string Unavailable() const override { return unavailable_; }

private:
  // Empty until the library is found to be missing; from then on it is never cleared.
  std::string unavailable_;
};

TEST_F(CrossPromotion, WithoutAVideoLibraryThePanelStaysHiddenSaysSoOnceAndKeepsTheClip) {
  server->SetList(R"([{"Title": "Zero", "VideoURL": ")" + server.url("/media/menu.webm") + R"("}])");
  // The factory is set before the scene is built, so it is in place before the panel asks for a
  // clip.
  Launch(server->address(), server.caFile(), [](engine::Scene& scene) {
    scene.System<engine::VideoService>().SetBackendFactory([] { return std::make_unique<NoVideoLibrary>(); });
  });
  Settle();
  // Four showings in one run, yet the counts below must stay at one: the later showings neither
  // play nor log again.
  for (int showing = 2; showing <= 5; ++showing) {
    ShowMenuAgain();
    game->Frames(3);
    EXPECT_FALSE(panel().object().switchedOn()) << "showing " << showing;
  }
  EXPECT_EQ(LogLines("the video cannot be played"), 1u);
  EXPECT_EQ(LogLines("no video library here"), 1u);
  EXPECT_TRUE(std::filesystem::exists(panel().videoPlayer->CachePath(server.url("/media/menu.webm"))))
      << "the clip is fine: it stays for a machine that can play it";
}

// Everything over real HTTPS at once: the list, a clip, an ad from the server network
// and the analytics upload, read back from the collector.
TEST_F(CrossPromotion, EndToEnd) {
  engine::OutboxAnalytics* analytics = nullptr;
  Launch(server->address(), server.caFile(), [&](engine::Scene& scene) {
    engine::ServerAdNetwork::Config ads;
    ads.servicesUrl = server->address();
    ads.cacheDir = clips.str();
    // Takes the place of the house network that BootedGame installed, so `game->house` does not
    // describe the network in use here.
    scene.System<engine::AdService>().SetNetwork(
        std::make_unique<engine::ServerAdNetwork>(scene.System<engine::HttpClient>(), scene.log, ads));
    // Sharing is passed as true directly, because the stored consent has both switches off.
    auto sink = std::make_unique<engine::OutboxAnalytics>(
        scene.log, std::make_unique<engine::AnalyticsOutbox>(scene.log, ":memory:"), "", true);
    // Taken before the move, after which `sink` is empty.
    analytics = sink.get();
    scene.System<engine::AnalyticsService>().SetSink(std::move(sink));
    engine::AnalyticsUploader::Config upload;
    upload.servicesUrl = server->address();
    upload.checkSeconds = 0.2;
    // The uploader gets a function and not a fixed flag, so it can ask for the sink's present
    // state.
    scene.System<engine::AnalyticsUploader>().Configure(&analytics->outbox(), upload,
                                                        [&] { return analytics->sharing(); });
  });
  Settle();
  ASSERT_TRUE(sdk().isLoaded());
  EXPECT_EQ(Cached().rfind("{\"apps\":[{", 0), 0u);

  ShowMenuAgain();
  ASSERT_FALSE(played().empty());
  EXPECT_EQ(played().back().rfind("play ", 0), 0u);
  EXPECT_EQ(panel().videoPlayer->state(), engine::VideoPlayer::State::Playing);

  game->Frames(2);  // the ad manager takes in the network's events in its update
  EXPECT_TRUE(game->handles.adsManager->IsRewardedVideoReady());
  // Works on a sorted copy, so the test does not depend on the order in which the three requests
  // reached the server.
  std::vector<std::string> formats = server->adRequests();
  std::sort(formats.begin(), formats.end());
  EXPECT_EQ(formats, (std::vector<std::string>{"banner", "interstitial", "rewarded"}));

  game->handles.uiMaster->mainMenu->Find<game::UIMainMenu>()->StartClick();  // reports a Start
  // Both conditions are needed: the outbox is also empty before the event is queued, and the
  // server can have the event before the outbox has its acknowledgement. The limit of 3000 rounds
  // keeps a lost event from hanging the test.
  for (int i = 0; i < 3000 && (analytics->outbox().PendingCount() > 0 || server->analyticsEvents().empty()); ++i) {
    game->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(analytics->outbox().PendingCount(), 0u) << "acknowledged events leave the outbox";
  engine::HttpResponse readBack;
  bool done = false;
  engine::HttpRequest ask;
  ask.url = server.url("/analytics/received");
  // The callback writes to locals of this test, so the loop below must not be left before it has
  // run.
  http().Send(ask, [&](engine::HttpResponse& r) {
    readBack = std::move(r);
    done = true;
  });
  while (!done) {
    game->Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(readBack.ok()) << readBack.error;
  const nlohmann::json received = nlohmann::json::parse(readBack.body);
  // Exactly one: an event uploaded twice would show up here.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0]["status"], "Start");
  // Read back as text with its leading zeros, not as the number 1.
  EXPECT_EQ(received[0]["field2"], "00001");
}

// The panel alone: which links and clips it accepts.
TEST(CPVideoPanel, OpensOnlyWebAndStoreLinksAndPlaysOnlyHttpsClips) {
  engine::Scene scene;
  scene.log.StartCapture();
  scene.log.SetSink([](auto, auto) {});
  engine::SceneObject* canvas = scene.CreateObject("PromoCanvas");
  engine::UiRect::Of(*canvas);
  game::CPVideo* panel = &game::BuildPromoPanel(*canvas);
  engine::SceneObject* object = &panel->object();
  // Starts hidden, so a panel found switched on later must have been switched on by Play.
  object->SetSwitchedOn(false);
  struct Case {
    const char* link;
    bool opened;
  } links[] = {{"https://a.example/x?y=1", true}, {"HTTP://a.example", true},
               {"market://details?id=a.b", true}, {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},     {"intent://x#Intent;end", false},
               {"a.example/no-scheme", false},    {"", false}};
  for (const Case& c : links) {
    const size_t before = scene.app.openedUrls().size();
    panel->urlClicked = c.link;
    panel->Clicked();
    EXPECT_EQ(scene.app.openedUrls().size(), before + (c.opened ? 1 : 0)) << c.link;
  }
  // The four are the javascript, file, intent and scheme-less links.
  EXPECT_EQ(scene.log.captured().size(), 4u) << "one line for each refused link, none for an empty one";

  // Stricter than for links: plain http opens as a link but is refused as a clip.
  for (const char* clip : {"http://a.example/v.webm", "file:///tmp/v.webm", "ftp://a.example/v.webm"}) {
    panel->Play("T", clip, "https://a.example");
    EXPECT_FALSE(object->switchedOn()) << clip;
    EXPECT_EQ(panel->videoPlayer->url, "") << clip << " never reaches the player";
  }
  // The 4 lines from the links plus one for each of the 3 refused clips.
  EXPECT_EQ(scene.log.captured().size(), 7u);
  // An https clip goes to the player; this scene keeps no clips, so the player fails it and
  // the panel stays hidden, saying why.
  panel->Play("T", "https://a.example/v.webm", "https://a.example");
  EXPECT_EQ(panel->videoPlayer->url, "https://a.example/v.webm");
  ASSERT_EQ(scene.log.captured().size(), 8u);
  EXPECT_NE(scene.log.captured().back().find("no cache folder for clips"), std::string::npos);
  EXPECT_FALSE(object->switchedOn());
}

}  // namespace
