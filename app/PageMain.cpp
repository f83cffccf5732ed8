// The page's program (the browser build): the same scene as the desktop's, played in the
// page's canvas. Saved progress, analytics and the last game live in /data, which the
// page keeps in IndexedDB. The page reads the game's state through BulwarkPageState.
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

#include "app/PlayOptions.h"
#include "app/RunReport.h"
#include "app/SessionRecorder.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/OutboxAnalytics.h"
#include "game/GameScene.h"
#include "game/actors/Bullet.h"
#include "game/actors/Player.h"
#include "game/actors/Shield.h"
#include "game/content/ContentLibrary.h"
#include "game/services/Consent.h"
#include "platform/web/WebRunner.h"
#include "platform/web/WebStore.h"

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

uint64_t SeedOf(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seed") == 0) return std::strtoull(argv[i + 1], nullptr, 10);
  return 1;
}

void InstallAnalytics(engine::Scene& scene, const std::string& dir) {
  auto outbox = std::make_unique<engine::AnalyticsOutbox>(scene.log, dir + "/analytics.sqlite3");
  const bool sharing = game::Consent::Load(scene.settings()).shareAnalytics;
  scene.System<engine::AnalyticsService>().SetSink(
      std::make_unique<engine::OutboxAnalytics>(scene.log, std::move(outbox), dir + "/analytics.jsonl", sharing));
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

extern "C" EMSCRIPTEN_KEEPALIVE const char* BulwarkPageState() {
  engine::Scene& scene = *page.scene;
  nlohmann::json state = nlohmann::json::parse(RunReport::Build(scene, scene.time.frameCount), nullptr, false);
  const game::Shield* shield = scene.FindComponent<game::Shield>(true);
  state["page"] = {
      {"frame", scene.time.frameCount},
      {"shieldRaised", shield && shield->shield && shield->shield->activeInHierarchy()},
      {"shieldTurn", shield ? shield->transform().rotation().y : 0.0f},
      {"consentAsked", game::Consent::Asked(scene.settings())},
      {"storeCopies", page.store->copiesStarted()},
      {"storeIdle", platform::WebStore::Idle()},
      {"saveProblem", scene.settings().saveProblem()},
      {"nearestBullet", NearestBullet(scene)},
      {"frameMs", page.runner->lastFrameMilliseconds()},
  };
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
  scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log, dir + "/settings.sqlite3"));
  PlayOptions play;
  play.killCam = true;  // someone watches
  play.InstallAdNetwork(scene, seed);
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
