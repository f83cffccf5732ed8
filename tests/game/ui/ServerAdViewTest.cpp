// The server network's ads as the player sees them, against the development server: the
// banner's picture or clip and its link, a full-screen picture that opens its link, a
// rewarded clip played in its own player and stopped with the ad, while the promotion
// panel's clip plays on in its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/OverlayTemplates.h"
#include "game/ui/ServerAdView.h"
#include "tests/support/LocalServer.h"

namespace {

using testing_support::LocalServer;
using testing_support::TempDir;

// A bare scene with the real ad network pointed at a local server and the ad view built on an
// overlay canvas. Ads are loaded and shown through the network, frames carry the answers and the
// view's updates, and the tests read the result from the view, the opened links and the video
// journals.
class ServerAdViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // server.
    ASSERT_TRUE(server.started());
    // Captured lines are what the last test searches; the empty sink below takes the output itself
    // and drops it.
    scene.log.StartCapture();
    scene.log.SetSink([](auto, auto) {});
    scene.System<engine::HttpClient>().Configure(server.ClientSettings());
    engine::ServerAdNetwork::Config config;
    config.servicesUrl = server->address();
    config.cacheDir = cache.str();
    auto owned = std::make_unique<engine::ServerAdNetwork>(scene.System<engine::HttpClient>(), scene.log, config);
    // The plain pointer is taken before ownership moves to the ad service. Tests create ads
    // through it and must not delete it.
    network = owned.get();
    scene.System<engine::AdService>().SetNetwork(std::move(owned));
    engine::SceneObject* overlay = scene.CreateObject("Overlay");
    engine::UiRect::Of(*overlay);
    overlay->Add<engine::Canvas>();
    view = &game::BuildServerAdView(*overlay);
  }

  // All ads of a test share the two counters, so with two ads loading a test waits for loaded == 2
  // and cannot tell which came first.
  engine::AdListener Listener() {
    engine::AdListener listener;
    listener.loaded = [this] { ++loaded; };
    listener.closed = [this] { ++closed; };
    return listener;
  }
  // Frames of a tenth of a second, the HTTP answers delivered in between, until `done`.
  void RunUntil(const std::function<bool()>& done) {
    // The limit is ten seconds of real time, while the scene moves 0.1 s per frame. Five seconds
    // of scene time are therefore 50 frames, with only about 0.1 s of sleep between them. The
    // sleep gives the server real time to answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      loop.Frame(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asks once more after the loop, so `done` is called many times and must have no side effects.
    // A fatal failure here ends this helper, not the test that called it.
    ASSERT_TRUE(done());
  }
  // Returns the live journal of one player, by default the full-screen ad's; the banner and the
  // panel have their own names. A test that needs an earlier state for comparison has to copy it.
  std::vector<std::string>& played(const char* picture = engine::VideoService::kAdPicture) {
    return scene.System<engine::VideoService>().recorder(picture)->journal;
  }

  // Members are destroyed in reverse order, so the scene goes first, while the cache directory and
  // the server it used still exist. The loop refers to the scene and so has to come after it.
  LocalServer server;
  TempDir cache{"ad-view"};
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::ServerAdNetwork* network = nullptr;
  game::ServerAdView* view = nullptr;
  int loaded = 0, closed = 0;
};

TEST_F(ServerAdViewTest, ShowsTheBannersPictureAndAFullScreenPictureThatOpensItsLink) {
  auto banner = network->CreateBanner("unit", engine::AdSize::StandardBanner(), engine::AdPosition::Bottom, Listener());
  auto interstitial = network->CreateInterstitial("unit", Listener());
  banner->Load({});
  interstitial->Load({});
  RunUntil([&] { return loaded == 2; });
  EXPECT_FALSE(view->banner->switchedOn()) << "loaded is not shown";

  banner->Show();
  // The view is looked at a frame after Show or Hide, once it has had a turn to follow the
  // network's state.
  loop.Frame(0.1f);
  ASSERT_TRUE(view->banner->switchedOn());
  EXPECT_EQ(view->bannerPicture->sprite, engine::Sprite::Picture(std::string(network->banner().creativePath)));
  EXPECT_TRUE(view->bannerPicture->enabled);
  view->BannerClicked();
  // The count is asserted fatally because the next line indexes the list.
  ASSERT_EQ(scene.app.openedUrls().size(), 1u) << "the banner's tap opens its link";
  EXPECT_EQ(scene.app.openedUrls()[0], server->address() + "/apps/menu");

  interstitial->Show();
  RunUntil([&] { return view->fullScreenShown(); });
  EXPECT_EQ(view->picture->sprite, engine::Sprite::Picture((cache.path() / "ad-interstitial.png").string()));
  // rfind with position 0 can match only at the start, so this tests the prefix alone; the seconds
  // that follow depend on how many frames have passed.
  EXPECT_EQ(view->countdown->text.rfind("Ends in ", 0), 0u) << view->countdown->text;
  EXPECT_TRUE(played().empty()) << "a picture plays no clip";
  view->Clicked();
  ASSERT_EQ(scene.app.openedUrls().size(), 2u);
  // Both ads have the same link, so it is the count going from 1 to 2 that shows this tap opened
  // one of its own.
  EXPECT_EQ(scene.app.openedUrls()[1], server->address() + "/apps/menu");

  // Nothing in the test closes the ad: it ends by itself while frames run. The extra frame lets
  // the view follow.
  RunUntil([&] { return closed == 1; });
  loop.Frame(0.1f);
  EXPECT_FALSE(view->fullScreenShown());
  view->Clicked();
  EXPECT_EQ(scene.app.openedUrls().size(), 2u) << "no link once the ad is gone";
  banner->Hide();
  loop.Frame(0.1f);
  EXPECT_FALSE(view->banner->switchedOn());
  view->BannerClicked();
  EXPECT_EQ(scene.app.openedUrls().size(), 2u) << "nor once the banner is hidden";
}

TEST_F(ServerAdViewTest, ARewardedClipPlaysSilentlyWithTheSoundOffAndStopsWithTheAd) {
  // The setting holds 1 for muted, and it is written before the ad is shown.
  scene.settings().SetInt("Music", 1);
  auto rewarded = network->CreateRewarded("unit", Listener());
  rewarded->Load({});
  RunUntil([&] { return loaded == 1; });
  rewarded->Show();
  RunUntil([&] { return view->fullScreenShown(); });
  const std::string clip = (cache.path() / "ad-rewarded.webm").string();
  // The clip plays from the cached file, not from its web address, and is started even though it
  // is muted.
  EXPECT_EQ(played(), (std::vector<std::string>{"play " + clip}));
  EXPECT_TRUE(scene.System<engine::VideoService>().recorder(engine::VideoService::kAdPicture)->muted);
  // A clip is drawn through the sprite named after its player, whereas a still picture uses a
  // sprite made from its file.
  EXPECT_EQ(view->picture->sprite, engine::Sprite::Named(engine::VideoService::kAdPicture));
  // RunUntil stops at the first frame that shows the ad, so the label still has the full five
  // seconds.
  EXPECT_EQ(view->countdown->text, "Reward in 5 s");
  RunUntil([&] { return closed == 1; });
  loop.Frame(0.1f);
  // The whole journal is compared, so a second start or a second stop would fail as well.
  EXPECT_EQ(played(), (std::vector<std::string>{"play " + clip, "stop"}));
}

// The promotion panel plays over the menu while ads come and go: each clip has a player of
// its own, so the panel's is neither stopped nor replaced by the banner's or the rewarded one.
TEST_F(ServerAdViewTest, ABannerClipAndARewardedClipLeaveThePanelsClipPlaying) {
  // Keeps the panel's downloads in a folder of their own, apart from the ad files that lie
  // directly in the cache directory.
  scene.System<engine::VideoService>().cacheDir = (cache.path() / "clips").string();
  engine::SceneObject* panel = scene.CreateObject("Panel");
  auto* promo = panel->Add<engine::VideoPlayer>();
  promo->url = server.url("/media/menu.webm");
  promo->Play();
  // The panel has to be playing before any ad loads, or its journal would not yet be a baseline.
  RunUntil([&] { return promo->state() == engine::VideoPlayer::State::Playing; });
  // A copy on purpose: played returns a reference, and comparing the live journal with itself
  // could never fail.
  const std::vector<std::string> panelPlays = played(engine::VideoService::kPictureSprite);
  ASSERT_EQ(panelPlays.size(), 1u);

  // Each raw string ends with a JSON quote left open, the address goes in, and the next piece
  // closes it. The decision must be set before the loads below; it serves both ads, so they share
  // clip and link but are cached as ad-banner and ad-rewarded. One reward second keeps the wait
  // short.
  server->SetAdDecision(R"({"videoURL": ")" + server.url("/media/play.webm") + R"(", "clickURL": ")" +
                        server.url("/apps/play") + R"(", "rewardSeconds": 1})");
  auto banner = network->CreateBanner("unit", engine::AdSize::StandardBanner(), engine::AdPosition::Bottom, Listener());
  auto rewarded = network->CreateRewarded("unit", Listener());
  banner->Load({});
  rewarded->Load({});
  RunUntil([&] { return loaded == 2; });
  banner->Show();
  loop.Frame(0.1f);
  const std::string bannerClip = (cache.path() / "ad-banner.webm").string();
  EXPECT_EQ(played(engine::VideoService::kBannerPicture), (std::vector<std::string>{"play " + bannerClip}));
  EXPECT_EQ(view->bannerPicture->sprite, engine::Sprite::Named(engine::VideoService::kBannerPicture));
  EXPECT_TRUE(view->bannerPicture->enabled);
  view->BannerClicked();
  EXPECT_EQ(scene.app.openedUrls(), (std::vector<std::string>{server.url("/apps/play")}));

  rewarded->Show();
  RunUntil([&] { return view->fullScreenShown(); });
  RunUntil([&] { return closed == 1; });
  loop.Frame(0.1f);
  const std::string rewardedClip = (cache.path() / "ad-rewarded.webm").string();
  EXPECT_EQ(played(), (std::vector<std::string>{"play " + rewardedClip, "stop"}));
  EXPECT_EQ(played(engine::VideoService::kBannerPicture), (std::vector<std::string>{"play " + bannerClip}))
      << "the banner's clip plays on under the full-screen ad";
  EXPECT_EQ(played(engine::VideoService::kPictureSprite), panelPlays) << "the panel's clip was never stopped";
  EXPECT_EQ(promo->state(), engine::VideoPlayer::State::Playing);

  // Hiding ends the banner's clip with a stop in its own journal, while the panel's journal still
  // equals the copy taken before the ads.
  banner->Hide();
  loop.Frame(0.1f);
  EXPECT_EQ(played(engine::VideoService::kBannerPicture).back(), "stop");
  EXPECT_EQ(played(engine::VideoService::kPictureSprite), panelPlays);
}

TEST_F(ServerAdViewTest, ALinkThatIsNotForTheWebOrTheStoreIsNotOpened) {
  // Only the link is unusual here; the picture is a normal one, so the ad loads and shows, and it
  // is the tap alone that has no effect.
  server->SetAdDecision(R"({"imageURL": ")" + server->address() +
                        R"(/media/menu.png", "clickURL": "file:///etc/passwd", "rewardSeconds": 0})");
  auto interstitial = network->CreateInterstitial("unit", Listener());
  interstitial->Load({});
  RunUntil([&] { return loaded == 1; });
  interstitial->Show();
  RunUntil([&] { return view->fullScreenShown(); });
  view->Clicked();
  EXPECT_TRUE(scene.app.openedUrls().empty());
  EXPECT_TRUE(scene.log.Contains("link not opened")) << "one line says why";
}

}  // namespace
