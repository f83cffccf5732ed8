// The page's program (the browser build): the same scene as the desktop's, played in the
// page's canvas. Saved progress, analytics and the last game live in /data, which the
// page keeps in IndexedDB. The page reads the game's state through BulwarkPageState.
// The loader passes --seed N and --debug-log from the address, and --services-url URL and
// --ad-network NAME from the page's config.json, as the desktop takes them from its
// command line.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/OptionChecks.h"
#include "app/PlayOptions.h"
#include "app/RunReport.h"
#include "app/SessionRecorder.h"
#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/AnalyticsUploader.h"
#include "engine/sdk/OutboxAnalytics.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameScene.h"
#include "game/actors/Bullet.h"
#include "game/actors/Player.h"
#include "game/actors/Shield.h"
#include "game/content/ContentLibrary.h"
#include "game/services/AdsManager.h"
#include "game/services/CPVideo.h"
#include "game/services/Consent.h"
#include "game/services/SDKController.h"
#include "platform/web/WebRunner.h"
#include "platform/web/WebStore.h"

extern "C" void bulwark_store_problem(char* out, int size);  // platform/web/web-library.js

namespace {

// What lives as long as the page: the frames keep running after main returns.
struct Page {
  std::unique_ptr<engine::Scene> scene;
  std::unique_ptr<platform::WebStore> store;
  std::unique_ptr<SessionRecorder> session;
  std::unique_ptr<platform::WebRunner> runner;
  std::string state;  // the last text handed to the page
};
Page page;

// Downloaded clips and ad creatives stay in memory, out of the folder copied to IndexedDB:
// the browser's own cache keeps them across visits.
constexpr const char* kCacheFolder = "/cache";

std::string ArgumentOf(int argc, char** argv, const char* name) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return argv[i + 1];
  return {};
}

bool HasFlag(int argc, char** argv, const char* name) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], name) == 0) return true;
  return false;
}

uint64_t SeedOf(int argc, char** argv) {
  const std::string seed = ArgumentOf(argc, argv, "--seed");
  return seed.empty() ? 1 : std::strtoull(seed.c_str(), nullptr, 10);
}

// The services host under the desktop's rule (https only, host and port); one that breaks
// it is not used, with one log line, and the page plays without services.
std::string ServicesUrlOf(engine::Scene& scene, int argc, char** argv) {
  std::string url = ArgumentOf(argc, argv, "--services-url");
  if (url.empty()) return url;
  if (const std::string why = OptionChecks::ServicesUrl(url); !why.empty()) {
    scene.log.Error("services: config.json's servicesUrl is not used: " + why);
    return {};
  }
  return url;
}

void ConfigureServices(engine::Scene& scene, const std::string& url) {
  engine::HttpClient::Settings http;
  http.servicesUrl = url;
  scene.System<engine::HttpClient>().Configure(http);
  scene.System<engine::VideoService>().cacheDir = std::string(kCacheFolder) + "/clips";
}

// "server" asks the services host for each ad, as the desktop's --ad-network server does,
// and "none" never fills; otherwise the built-in network plays in lockstep, so the
// recording replays natively.
void InstallAdNetwork(engine::Scene& scene, PlayOptions& play, const std::string& network, const std::string& url,
                      uint64_t seed) {
  if (network == "server" && !url.empty()) {
    play.adNetwork = "server";
    engine::ServerAdNetwork::Config server;
    server.servicesUrl = url;
    server.cacheDir = std::string(kCacheFolder) + "/ads";
    scene.System<engine::AdService>().SetNetwork(
        std::make_unique<engine::ServerAdNetwork>(scene.System<engine::HttpClient>(), scene.log, server));
    return;
  }
  if (network == "server")
    scene.log.Error("services: the server ad network needs a servicesUrl: playing house ads");
  else if (network == "none")
    play.adNetwork = "none";  // the network that never fills, as --ad-network none
  else if (!network.empty() && network != "house")
    scene.log.Error("services: config.json's adNetwork is server, house or none, not '" + network +
                    "': playing house ads");
  play.InstallAdNetwork(scene, seed);
}

// Where the browser keeps nothing, the settings are played from memory and the menu says
// why, as on a desktop folder that cannot be written.
engine::SettingsStore::Options StoreOptions() {
  char why[256] = {};
  bulwark_store_problem(why, sizeof why);
  engine::SettingsStore::Options options;
  options.readOnlyReason = why;
  return options;
}

void InstallAnalytics(engine::Scene& scene, const std::string& dir) {
  auto outbox = std::make_unique<engine::AnalyticsOutbox>(scene.log, dir + "/analytics.sqlite3");
  const bool sharing = game::Consent::Load(scene.settings()).shareAnalytics;
  scene.System<engine::AnalyticsService>().SetSink(
      std::make_unique<engine::OutboxAnalytics>(scene.log, std::move(outbox), dir + "/analytics.jsonl", sharing));
  const std::string& url = scene.System<engine::HttpClient>().settings().servicesUrl;
  if (url.empty()) return;
  // With a services host the shared events leave the outbox for its collector, retried
  // with the desktop's back-off while the page is offline or the host refuses.
  auto* sink = dynamic_cast<engine::OutboxAnalytics*>(&scene.System<engine::AnalyticsService>().sink());
  engine::AnalyticsUploader::Config upload;
  upload.servicesUrl = url;
  scene.System<engine::AnalyticsUploader>().Configure(&sink->outbox(), upload, [sink] { return sink->sharing(); });
}

// What the page's services are doing, for its tests: the promotion list, the upload of
// analytics, the rewarded ad and the promotion panel.
nlohmann::json ServicesState(engine::Scene& scene) {
  nlohmann::json out = {{"url", scene.System<engine::HttpClient>().settings().servicesUrl}};
  if (const auto* sdk = scene.FindComponent<game::SDKController>(true)) {
    out["listLoaded"] = sdk->isLoaded();
    out["apps"] = sdk->cpApps ? sdk->cpApps->Apps().size() : 0;
    if (const game::CPVideo* panel = sdk->cpVideo) {
      const engine::VideoPlayer* player = panel->videoPlayer;
      out["promo"] = {{"shown", panel->object().switchedOn()},
                      {"faceShown", panel->faceShown()},
                      {"playing", player && player->state() == engine::VideoPlayer::State::Playing},
                      {"muted", player && player->muted},
                      {"error", player ? player->error() : ""},
                      {"link", panel->urlClicked}};
    }
  }
  const engine::AnalyticsUploader& upload = scene.System<engine::AnalyticsUploader>();
  out["uploads"] = {{"batches", upload.batchesSent()}, {"failures", upload.failures()}, {"backoff", upload.backoff()}};
  if (auto* sink = dynamic_cast<engine::OutboxAnalytics*>(&scene.System<engine::AnalyticsService>().sink()))
    out["uploads"]["pending"] = sink->outbox().PendingCount();
  if (const auto* ads = scene.FindComponent<game::AdsManager>(true)) out["rewardedReady"] = ads->IsRewardedVideoReady();
  return out;
}

}  // namespace

// The game's state as JSON for the page (and its tests): the run report, the frame, and
// the shield as the player sees it.
// The bullet nearest the player that the shield may still send back: its bearing from
// straight ahead (degrees, + to the right) and its distance; a driver aims by it.
nlohmann::json NearestBullet(engine::Scene& scene) {
  const game::Player* player = scene.FindComponent<game::Player>();
  if (!player) return nullptr;
  std::vector<game::Bullet*> bullets;
  scene.FindComponents(bullets);
  const glm::vec3 at = player->transform().position();
  const game::Bullet* nearest = nullptr;
  float best = 1e9f;
  for (const game::Bullet* b : bullets) {
    if (!b->goDestroy || !b->isDeflect) continue;
    const float d = glm::distance(b->transform().position(), at);
    if (d < best) best = d, nearest = b;
  }
  if (!nearest) return nullptr;
  const glm::vec3 to = nearest->transform().position() - at;
  return {{"bearing", glm::degrees(std::atan2(to.x, to.z))}, {"distance", best}};
}

// The buttons a finger can press now, by their object's name, each at its centre as a
// share of the canvas from its top left, so a driver taps them at any size.
nlohmann::json Buttons(engine::Scene& scene) {
  std::vector<engine::Button*> buttons;
  scene.FindComponents(buttons);
  const glm::vec2 screen = scene.System<engine::Input>().screenSize;
  nlohmann::json out = nlohmann::json::array();
  for (const engine::Button* b : buttons) {
    const auto* rect = b->Find<engine::UiRect>();
    if (!rect || !b->takesPresses || !b->isLiveAndEnabled()) continue;
    const glm::vec2 c = rect->screenRect().center();
    out.push_back({{"name", b->object().name}, {"x", c.x / screen.x}, {"y", 1.0f - c.y / screen.y}});
  }
  return out;
}

// The labels on show, as the player reads them.
nlohmann::json Labels(engine::Scene& scene) {
  std::vector<engine::Text*> texts;
  scene.FindComponents(texts);
  nlohmann::json out = nlohmann::json::array();
  for (const engine::Text* t : texts)
    if (t->isLiveAndEnabled() && !t->text.empty()) out.push_back(t->text);
  return out;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* BulwarkPageState() {
  engine::Scene& scene = *page.scene;
  nlohmann::json state = nlohmann::json::parse(RunReport::Build(scene, scene.time.frameCount), nullptr, false);
  const game::Shield* shield = scene.FindComponent<game::Shield>(true);
  state["page"] = {
      {"frame", scene.time.frameCount},
      {"shieldRaised", shield && shield->shield && shield->shield->liveInTree()},
      {"shieldTurn", shield ? shield->transform().rotation().y : 0.0f},
      {"consentAsked", game::Consent::Asked(scene.settings())},
      {"storeCopies", page.store->copiesStarted()},
      {"storeIdle", platform::WebStore::Idle()},
      {"saveProblem", scene.settings().saveProblem()},
      {"nearestBullet", NearestBullet(scene)},
      {"frameMs", page.runner->lastFrameMilliseconds()},
      {"buttons", Buttons(scene)},
      {"labels", Labels(scene)},
  };
  state["services"] = ServicesState(scene);
  page.state = state.dump();
  return page.state.c_str();
}

// This run's recording so far, as `bulwark --replay FILE --verify` reads it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* BulwarkPageRecording() {
  page.state = page.session->Finished("page");
  return page.state.c_str();
}

int main(int argc, char** argv) {
  const uint64_t seed = SeedOf(argc, argv);
  const std::string dir = platform::WebStore::kFolder;
  page.scene = std::make_unique<engine::Scene>(seed);
  engine::Scene& scene = *page.scene;
  scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log, dir + "/settings.sqlite3", StoreOptions()));
  // As the desktop's --debug-log: the debug lines go to the browser's console.
  if (HasFlag(argc, argv, "--debug-log")) scene.log.SetDebugEnabled(true);
  ConfigureServices(scene, ServicesUrlOf(scene, argc, argv));
  PlayOptions play;
  play.killCam = true;  // someone watches
  InstallAdNetwork(scene, play, ArgumentOf(argc, argv, "--ad-network"),
                   scene.System<engine::HttpClient>().settings().servicesUrl, seed);
  InstallAnalytics(scene, dir);
  const game::GameScene::Handles handles = game::GameScene::Build(scene);
  (void)handles;
  play.InstallKillCam(scene);
  play.content = scene.System<game::ContentLibrary>().fingerprints();  // as a replay checks them
  page.session = std::make_unique<SessionRecorder>(scene, seed, play.ToJson());
  page.store = std::make_unique<platform::WebStore>(std::vector<std::string>{
      "settings.sqlite3", "settings.sqlite3-wal", "analytics.sqlite3", "analytics.sqlite3-wal", "analytics.jsonl"});
  page.runner = std::make_unique<platform::WebRunner>(scene, *page.store);
  std::string error;
  if (!page.runner->Open(error)) {
    std::fprintf(stderr, "bulwark: cannot play in this page: %s\n", error.c_str());
    EM_ASM(
        {
          if (Module.onPlayFailed) Module.onPlayFailed(UTF8ToString($0));
        },
        error.c_str());
    return 1;
  }
  page.runner->Start();
  EM_ASM({
    if (Module.onPlaying) Module.onPlaying();
  });
  return 0;
}
