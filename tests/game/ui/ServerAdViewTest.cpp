// The server network's ads as the player sees them, against the development server: the
// banner's picture, a full-screen picture that opens its link, a rewarded clip played
// through the video backend and stopped with the ad.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/VideoBackend.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/time/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/OverlayTemplates.h"
#include "game/ui/ServerAdView.h"
#include "tests/support/LocalServer.h"

namespace {

using testing_support::LocalServer;
using testing_support::TempDir;

class ServerAdViewTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.started());
    scene.log.StartCapture();
    scene.log.SetSink([](auto, auto) {});
    scene.System<engine::HttpClient>().Configure(server.ClientSettings());
    engine::ServerAdNetwork::Config config;
    config.servicesUrl = server->address();
    config.cacheDir = cache.str();
    auto owned = std::make_unique<engine::ServerAdNetwork>(scene.System<engine::HttpClient>(), scene.log, config);
    network = owned.get();
    scene.System<engine::AdService>().SetNetwork(std::move(owned));
    engine::SceneObject* overlay = scene.CreateObject("Overlay");
    engine::RectTransform::Of(*overlay);
    overlay->AddComponent<engine::Canvas>();
    view = &game::BuildServerAdView(*overlay);
  }

  engine::AdListener Listener() {
    engine::AdListener listener;
    listener.loaded = [this] { ++loaded; };
    listener.closed = [this] { ++closed; };
    return listener;
  }
  // Frames of a tenth of a second, the HTTP answers delivered in between, until `done`.
  void RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      loop.Frame(0.1f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done());
  }
  std::vector<std::string>& played() { return scene.System<engine::VideoService>().recorder()->journal; }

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
  EXPECT_FALSE(view->banner->activeSelf()) << "loaded is not shown";

  banner->Show();
  loop.Frame(0.1f);
  ASSERT_TRUE(view->banner->activeSelf());
  EXPECT_EQ(view->bannerPicture->sprite, engine::Sprite::Picture(network->banner().creativePath));
  EXPECT_TRUE(view->bannerPicture->enabled);

  interstitial->Show();
  RunUntil([&] { return view->fullScreenShown(); });
  EXPECT_EQ(view->picture->sprite, engine::Sprite::Picture((cache.path() / "ad-interstitial.png").string()));
  EXPECT_EQ(view->countdown->text.rfind("Ends in ", 0), 0u) << view->countdown->text;
  EXPECT_TRUE(played().empty()) << "a picture plays no clip";
  view->Clicked();
  ASSERT_EQ(scene.app.openedUrls().size(), 1u);
  EXPECT_EQ(scene.app.openedUrls()[0], server->address() + "/apps/menu");

  RunUntil([&] { return closed == 1; });
  loop.Frame(0.1f);
  EXPECT_FALSE(view->fullScreenShown());
  view->Clicked();
  EXPECT_EQ(scene.app.openedUrls().size(), 1u) << "no link once the ad is gone";
  banner->Hide();
  loop.Frame(0.1f);
  EXPECT_FALSE(view->banner->activeSelf());
}

TEST_F(ServerAdViewTest, ARewardedClipPlaysSilentlyWithTheSoundOffAndStopsWithTheAd) {
  scene.settings().SetInt("Music", 1);
  auto rewarded = network->CreateRewarded("unit", Listener());
  rewarded->Load({});
  RunUntil([&] { return loaded == 1; });
  rewarded->Show();
  RunUntil([&] { return view->fullScreenShown(); });
  const std::string clip = (cache.path() / "ad-rewarded.webm").string();
  EXPECT_EQ(played(), (std::vector<std::string>{"play " + clip}));
  EXPECT_TRUE(scene.System<engine::VideoService>().recorder()->muted);
  EXPECT_EQ(view->picture->sprite, engine::Sprite::Named(engine::VideoService::kPictureSprite));
  EXPECT_EQ(view->countdown->text, "Reward in 5 s");
  RunUntil([&] { return closed == 1; });
  loop.Frame(0.1f);
  EXPECT_EQ(played(), (std::vector<std::string>{"play " + clip, "stop"}));
}

TEST_F(ServerAdViewTest, ALinkThatIsNotForTheWebOrTheStoreIsNotOpened) {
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
