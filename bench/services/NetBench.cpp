// The services' cost in the frame: the booted game with a server that never answers,
// against the same game without services; and the heap allocations of an idle frame.
// Numbers are printed, never asserted.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/VideoBackend.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/AnalyticsUploader.h"
#include "engine/sdk/SocialNetwork.h"
#include "engine/time/FrameLoop.h"
#include "game/GameScene.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"
#include "tools/devserver/DevServer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Stats {
  double median = 0, p99 = 0, worst = 0;
  double worstMenuFrame = 0;  // of the frames that left and re-entered the menu
};
Stats Summarise(std::vector<double> ms, double worstMenuFrame) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 99 / 100], ms.back(), worstMenuFrame};
}

void Configure(engine::Scene& scene, const std::string& url, const std::string& ca, const fs::path& dir) {
  engine::HttpClient::Settings http;
  http.caFile = ca;
  http.servicesUrl = url;
  scene.System<engine::HttpClient>().Configure(http);
  scene.System<engine::VideoService>().cacheDir = (dir / "clips").string();
  scene.log.SetSink([](auto, auto) {});
}

// 900 frames of the booted game; every 30th frame leaves and re-enters the main menu,
// which (with no list yet) starts another fetch that the server holds.
Stats GameFrames(const std::string& url, const std::string& ca, const fs::path& dir, double& worstFetchStart) {
  engine::Scene scene(1);
  Configure(scene, url, ca, dir);
  game::GameScene::Handles h = game::GameScene::Build(scene);
  engine::FrameLoop loop(scene);
  while (!h.uiManager->bootFinished()) loop.Frame(1.0f / 30);
  std::vector<double> frames;
  double worstMenuFrame = 0;
  for (int i = 0; i < 900; ++i) {
    const auto start = Clock::now();
    if (i % 30 == 0) {
      h.uiManager->UIState(1);
      h.uiManager->UIState(0);
    }
    loop.Frame(1.0f / 30);
    frames.push_back(Ms(Clock::now() - start));
    if (i % 30 == 0) worstMenuFrame = std::max(worstMenuFrame, frames.back());
  }
  // The call that builds the request and hands it to the worker, on its own.
  worstFetchStart = 0;
  for (int i = 0; i < 200; ++i) {
    const auto start = Clock::now();
    h.sdkController->LoadCPVideo();
    worstFetchStart = std::max(worstFetchStart, Ms(Clock::now() - start));
  }
  return Summarise(frames, worstMenuFrame);
}

// Allocations a frame of a scene holding only the services, once they are idle: the
// HTTP worker has run a request, the list is loaded, the uploader has nothing to send.
double IdleAllocations(const std::string& url, const std::string& ca, const fs::path& dir, bool services) {
  engine::Scene scene(1);
  Configure(scene, services ? url : "", ca, dir);
  engine::FrameLoop loop(scene);
  engine::AnalyticsOutbox outbox(scene.log, ":memory:");
  if (services) {
    scene.System<engine::SocialNetworkService>();
    engine::AnalyticsUploader::Config upload;
    upload.servicesUrl = url;
    scene.System<engine::AnalyticsUploader>().Configure(&outbox, upload, [] { return true; });
    scene.CreateObject("SDKController")->AddComponent<game::SDKController>();
    for (int i = 0; i < 3000 && scene.System<engine::HttpClient>().pendingCount() > 0; ++i) {
      loop.Frame(1.0f / 30);
      usleep(1000);
    }
  }
  for (int i = 0; i < 30; ++i) loop.Frame(1.0f / 30);  // the first uploader check is behind us
  const size_t before = bench_support::Allocations();
  const int n = 240;  // 8 s: within one 10 s check interval of the uploader
  for (int i = 0; i < n; ++i) loop.Frame(1.0f / 30);
  return static_cast<double>(bench_support::Allocations() - before) / n;
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("bulwark-netbench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  devserver::DevServer::Options options;
  options.dir = (dir / "server").string();
  options.mediaDir = BULWARK_DEVSERVER_MEDIA;
  devserver::DevServer server(options);
  std::string error;
  if (!server.Start(error)) {
    std::fprintf(stderr, "netbench: %s\n", error.c_str());
    return 1;
  }
  const std::string ca = server.certificates().caFile;

  double idleWith = IdleAllocations(server.address(), ca, dir, true);
  double idleWithout = IdleAllocations(server.address(), ca, dir, false);

  server.SetFault(devserver::Fault::Hang);  // answers nothing for 30 s
  double fetchStartWithout = 0, fetchStart = 0;
  const Stats without = GameFrames("", ca, dir, fetchStartWithout);
  const Stats with = GameFrames(server.address(), ca, dir, fetchStart);
  server.Stop();
  fs::remove_all(dir);

  for (const auto& [name, st] : {std::pair{"without services       ", without}, {"with a server that hangs", with}})
    std::printf("frame, game %s: median %.3f ms, p99 %.3f ms, worst %.3f ms; worst menu frame %.3f ms\n", name,
                st.median, st.p99, st.worst, st.worstMenuFrame);
  std::printf("starting a list fetch (LoadCPVideo):  worst %.3f ms of 200\n", fetchStart);
  std::printf("heap allocations an idle frame:       %.2f with the services, %.2f without\n", idleWith, idleWithout);
  return 0;
}
