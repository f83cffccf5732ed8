/*
 * Boots the game and compares the calls recorded by the attribution, social network and analytics
 * services with what start-up should produce. The recorders keep calls in order, so a swapped or
 * additional step fails the comparison. The social network's recorder can also act as the service,
 * hiding the game or failing its start. The last test skips the boot and checks how the controller
 * is found in bare scenes.
 */
#include <gtest/gtest.h>

#include "engine/sdk/Analytics.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/SocialNetwork.h"
#include "game/services/SDKController.h"
#include "tests/game/support/BootedGame.h"

using testing_support::BootedGame;

namespace {

using Calls = std::vector<std::string>;

TEST(ServicesStartUp, StartsTheOutsideServicesInOrder) {
  BootedGame game;
  ASSERT_TRUE(game.Boot());
  engine::Scene& scene = game.scene;
  // The expected call depends on the build type, so the test holds in debug and release builds
  // alike.
  const std::string debug = engine::Application::isDebugBuild ? "1" : "0";
  EXPECT_EQ(scene.System<engine::AttributionService>().recorder()->calls,
            (Calls{"key bulwark-dev", "debug " + debug, "app id dev.bulwark.game", "start bulwark-dev Attribution"}));
  // Initialised at launch; once the service reports back, the app is activated.
  EXPECT_EQ(scene.System<engine::SocialNetworkService>().recorder()->calls,
            (Calls{"is initialised", "init", "is initialised", "activate"}));
  EXPECT_GE(scene.System<engine::AnalyticsService>().recorder()->initializeCount, 1);
  EXPECT_EQ(scene.time.targetFrameRate, 30);
  EXPECT_TRUE(game.handles.sdkController->object().survivesSceneChange);
  EXPECT_EQ(game::SDKController::Instance(), game.handles.sdkController);
}

TEST(ServicesStartUp, TheSocialNetworksScreensPauseAndResumeTheGame) {
  BootedGame game;
  ASSERT_TRUE(game.Boot());
  auto* social = game.scene.System<engine::SocialNetworkService>().recorder();
  social->ShowOwnScreen(false);
  EXPECT_EQ(game.scene.time.timeScale, 0.0f);
  const double before = game.scene.time.time;
  // Frames go on running at time scale 0; it is game time that does not advance.
  game.Frames(5);
  EXPECT_EQ(game.scene.time.time, before) << "game time stands still while the game is hidden";
  social->ShowOwnScreen(true);
  EXPECT_EQ(game.scene.time.timeScale, 1.0f);
}

TEST(ServicesStartUp, AFailedSocialNetworkStartIsLoggedAndTheAppIsNotActivated) {
  BootedGame game("", 1, false, [](engine::Scene& scene) {
    scene.log.SetDebugEnabled(true);
    scene.log.StartCapture();
    scene.log.SetSink([](auto, auto) {});
    // Set before the scene is built, because the start is attempted during the boot.
    scene.System<engine::SocialNetworkService>().recorder()->failInit = true;
  });
  ASSERT_TRUE(game.Boot());
  // The second "is initialised" is the check after the service reports back; as the start failed,
  // no "activate" follows.
  EXPECT_EQ(game.scene.System<engine::SocialNetworkService>().recorder()->calls,
            (Calls{"is initialised", "init", "is initialised"}));
  EXPECT_TRUE(game.scene.log.Contains("social network: the SDK failed to initialise"));
}

TEST(ServicesStartUp, InstanceFindsOrCreatesTheController) {
  engine::Scene scene;
  game::SDKController* created = game::SDKController::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->object().name, "SDKController");
  EXPECT_EQ(game::SDKController::Instance(), created);

  engine::Scene other;  // a scene with a controller of its own
  // Both scenes are alive here, so the lookup must give the later scene's controller and not the
  // one it returned before.
  auto* placed = other.CreateObject("Services")->Add<game::SDKController>();
  EXPECT_EQ(game::SDKController::Instance(), placed);
}

}  // namespace
