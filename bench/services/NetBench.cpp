// The services' cost in the frame: the booted game with a server that never answers and
// with one that answers slowly (clips and ads fetched and played), against the same game
// without services; and the heap allocations of an idle frame.
// Numbers are printed, never asserted.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/FrameLoop.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/AnalyticsUploader.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/sdk/SocialNetwork.h"
#include "engine/video/VideoBackend.h"
#include "game/GameScene.h"
#include "game/core/Boot.h"
#include "game/services/AdsManager.h"
#include "game/services/Consent.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"
#include "tools/devserver/DevServer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// This thread's own CPU time: a frame whose wall time is far above it was waiting for the
// processor (another program ran), not working.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
long Preemptions() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
}
long Waits() {  // the thread gave the processor up: it waited for a lock, the disk, a page
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw + usage.ru_majflt;
}

struct Frame {
  double wall = 0, cpu = 0;
  long preempted = 0;
  long waited = 0;
};
struct Stats {
  double median = 0, p99 = 0, worst = 0;
  Frame worstMenu;          // of the frames that left and re-entered the menu, by wall time
  double worstMenuCpu = 0;  // the most CPU time one of them took
  double worstCpu = 0;      // the most CPU time any frame took
  int preemptedFrames = 0;  // frames during which the system ran another thread here
  int clipsPlayed = 0;
  double menuAllocations = 0;  // a frame, on the menu once the fetches are over
};
Stats Summarise(const std::vector<Frame>& frames, const std::vector<bool>& menu) {
  std::vector<double> ms;
  Stats st;
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    ms.push_back(f.wall);
    st.worstCpu = std::max(st.worstCpu, f.cpu);
    st.preemptedFrames += f.preempted > 0;
    if (!menu[i]) continue;
    if (f.wall > st.worstMenu.wall) st.worstMenu = f;
    st.worstMenuCpu = std::max(st.worstMenuCpu, f.cpu);
  }
  std::sort(ms.begin(), ms.end());
  st.median = ms[ms.size() / 2];
  st.p99 = ms[ms.size() * 99 / 100];
  st.worst = ms.back();
  return st;
}

// 900 frames, each timed; every 60th is a menu frame (`frame` gets true).
Stats TimedFrames(const std::function<void(bool menu)>& frame) {
  std::vector<Frame> frames;
  std::vector<bool> menu;
  for (int i = 0; i < 900; ++i) {
    const auto start = Clock::now();
    const double cpu = ThreadCpuMs();
    const long preempted = Preemptions();
    const long waited = Waits();
    frame(i % 60 == 0);
    frames.push_back({Ms(Clock::now() - start), ThreadCpuMs() - cpu, Preemptions() - preempted, Waits() - waited});
    menu.push_back(i % 60 == 0);
    usleep(4000);  // the worker and the server get their turn, as in a paced frame
  }
  return Summarise(frames, menu);
}

void Configure(engine::Scene& scene, const std::string& url, const std::string& ca, const fs::path& dir,
               bool serverAds = false) {
  engine::HttpClient::Settings http;
  http.caFile = ca;
  http.servicesUrl = url;
  scene.System<engine::HttpClient>().Configure(http);
  scene.System<engine::VideoService>().cacheDir = (dir / "clips").string();
  scene.log.SetSink([](auto, auto) {});
  game::Consent{}.Store(scene.settings());  // answered: the ads are asked for at start
  if (!serverAds) return;
  engine::ServerAdNetwork::Config ads;
  ads.servicesUrl = url;
  ads.cacheDir = (dir / "clips").string();
  scene.System<engine::AdService>().SetNetwork(
      std::make_unique<engine::ServerAdNetwork>(scene.System<engine::HttpClient>(), scene.log, ads));
}

// 900 frames of the booted game; every 60th frame leaves and re-enters the main menu,
// which starts another fetch while no list has come (the hanging server holds it), or
// plays the next clip once one has (the slow server sends the list, clips and ads).
Stats GameFrames(const std::string& url, const std::string& ca, const fs::path& dir, double& worstFetchStart,
                 bool serverAds = false) {
  fs::remove_all(dir / "clips");
  engine::Scene scene(1);
  Configure(scene, url, ca, dir, serverAds);
  game::GameScene::Handles h = game::GameScene::Build(scene);
  engine::FrameLoop loop(scene);
  while (!h.uiMaster->boot->finished()) loop.Frame(1.0f / 30);
  Stats st = TimedFrames([&](bool menu) {
    if (menu) {
      h.uiMaster->UIState(1);
      h.uiMaster->UIState(0);
    }
    loop.Frame(1.0f / 30);
  });
  // The menu as it stays: the clip (if any) playing, the banner up, nothing in flight
  // but what the hanging server holds.
  h.adsManager->ShowBanner();
  for (int i = 0; i < 60; ++i) {
    loop.Frame(1.0f / 30);
    usleep(4000);
  }
  const size_t allocated = bench_support::Allocations();
  bench_support::TraceAllocations(true);
  for (int i = 0; i < 120; ++i) loop.Frame(1.0f / 30);
  bench_support::TraceAllocations(false);
  const double menuAllocations = static_cast<double>(bench_support::Allocations() - allocated) / 120;
  // The call that builds the request and hands it to the worker, on its own.
  worstFetchStart = 0;
  for (int i = 0; i < 200; ++i) {
    const auto start = Clock::now();
    h.sdkController->LoadCPVideo();
    worstFetchStart = std::max(worstFetchStart, Ms(Clock::now() - start));
  }
  for (const std::string& line : scene.System<engine::VideoService>().recorder()->journal)
    st.clipsPlayed += line.rfind("play ", 0) == 0;
  st.menuAllocations = menuAllocations;
  return st;
}

// The machine's own share: frames of a fixed 0.3 ms of arithmetic, paced like the game's.
// On a shared or virtual machine some of them take several times that in wall time with
// no more CPU time and no switch seen by this thread: the processor was taken away from
// under it. A game frame's wall time above its CPU time is that, not the game.
Stats ControlFrames() {
  return TimedFrames([](bool) {
    const double cpu = ThreadCpuMs();
    volatile double sink = 0;
    while (ThreadCpuMs() - cpu < 0.3) sink = sink + 1;
  });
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
    scene.CreateObject("SDKController")->Add<game::SDKController>();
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

  double fetchStartWithout = 0, fetchStart = 0, fetchStartSlow = 0;
  server.SetDelay(150);  // every answer 0.15 s late
  const Stats slow = GameFrames(server.address(), ca, dir, fetchStartSlow, true);
  server.SetDelay(0);
  server.SetFault(devserver::Fault::Hang);  // answers nothing for 30 s
  const Stats without = GameFrames("", ca, dir, fetchStartWithout);
  const Stats with = GameFrames(server.address(), ca, dir, fetchStart);
  server.Stop();
  fs::remove_all(dir);
  const Stats control = ControlFrames();

  for (const auto& [name, st] : {std::pair{"game without services          ", without},
                                 {"game with a server that hangs  ", with},
                                 {"game with a slow server, ads on", slow},
                                 {"control, 0.3 ms of arithmetic  ", control}})
    std::printf(
        "frames, %s: median %.3f ms, p99 %.3f ms, worst %.3f ms; worst menu frame %.3f ms (%.3f ms of CPU, "
        "preempted %ld times, waited %ld times); most CPU in a menu frame %.3f ms, in any frame %.3f ms; %d frames "
        "preempted; %d clips played; %.2f allocations a menu frame\n",
        name, st.median, st.p99, st.worst, st.worstMenu.wall, st.worstMenu.cpu, st.worstMenu.preempted,
        st.worstMenu.waited, st.worstMenuCpu, st.worstCpu, st.preemptedFrames, st.clipsPlayed, st.menuAllocations);
  std::printf("starting a list fetch (LoadCPVideo):  worst %.3f ms of 200\n", fetchStart);
  std::printf("heap allocations an idle frame:       %.2f with the services, %.2f without\n", idleWith, idleWithout);
  return 0;
}
