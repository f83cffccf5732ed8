// What an ad's picture and a clip's player cost the frame thread, in a real window:
//   tests/platform/run_under_xvfb.sh build/bench/render/bench_media
// A picture: the read (on the decoder's thread) against the calls the frame still makes
// (asking, then the upload). A clip: the first open, making the player (its core on the
// starter thread, its render context on the frame thread), each refresh until the clip's
// first frame shows (that one includes mpv's own first drawing set-up, on the GL thread),
// and a second clip on the same player.
// Numbers are printed, never asserted.
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Scene.h"
#include "platform/sdl/MpvVideoBackend.h"
#include "platform/sdl/PictureCache.h"
#include "platform/sdl/SdlRunner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); }

// A full-screen creative's size, noisy enough that it does not compress to nothing.
std::string WriteCreative(const fs::path& dir) {
  const int w = 1080, h = 1920;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  unsigned seed = 7;
  for (unsigned char& p : pixels) p = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
  const std::string path = (dir / "creative.png").string();
  stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3);
  return path;
}

void Picture(const std::string& path) {
  auto start = Clock::now();
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  const double read = Ms(start);
  stbi_image_free(pixels);

  platform::PictureCache cache;
  std::string error;
  start = Clock::now();
  cache.Get(path, error);
  const double ask = Ms(start);
  cache.decoder().WaitIdle();
  start = Clock::now();
  cache.NextFrame();
  const double upload = Ms(start);
  start = Clock::now();
  const unsigned texture = cache.Get(path, error);
  const double again = Ms(start);
  std::printf(
      "picture %s (%dx%d): read %.2f ms (the decoder's thread); on the frame thread: first ask %.3f ms, "
      "upload %.2f ms, each later ask %.3f ms%s\n",
      fs::path(path).filename().c_str(), w, h, read, ask, upload, again, texture ? "" : " (NO TEXTURE)");
}

void Clip(const std::string& first, const std::string& second) {
  platform::MpvVideoBackend player;
  std::string error;
  auto start = Clock::now();
  if (!player.Open(first, true, error)) {
    std::printf("clip: %s\n", error.c_str());
    return;
  }
  const double open = Ms(start);
  const auto& cost = player.startCost();
  double worstRefresh = 0, firstFrameRefresh = 0;
  int refreshes = 0;
  const auto shown = Clock::now();
  while (player.framesDrawn() == 0 && Ms(shown) < 5000) {
    start = Clock::now();
    player.Refresh(370, 658);
    const double ms = Ms(start);
    worstRefresh = std::max(worstRefresh, ms);
    if (player.framesDrawn() > 0) firstFrameRefresh = ms;
    ++refreshes;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double toFirstFrame = Ms(shown);
  start = Clock::now();
  player.Open(second, true, error);
  const double secondOpen = Ms(start);
  std::printf(
      "clip: first open %.2f ms on the frame thread; the player's core on the starter thread (create %.2f, "
      "initialise %.2f ms), its render context %.2f ms on the frame thread; "
      "first frame after %.0f ms of wall time, %d refreshes, worst %.2f ms, the one that drew it %.2f ms; "
      "a second clip's open %.3f ms\n",
      open, cost.create, cost.initialize, cost.renderContext, toFirstFrame, refreshes, worstRefresh, firstFrameRefresh,
      secondOpen);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("bulwark-mediabench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  engine::Scene scene;
  scene.log.SetSink([](auto, auto) {});
  platform::SdlRunner runner(scene, {});
  std::string error;
  if (!runner.Open(error)) {
    std::fprintf(stderr, "bench_media: no window (%s); run under xvfb-run\n", error.c_str());
    return 1;
  }
  const fs::path media = BULWARK_DEVSERVER_MEDIA;
  Picture((media / "menu.png").string());
  Picture(WriteCreative(dir));
  Clip((media / "menu.webm").string(), (media / "play.webm").string());
  fs::remove_all(dir);
  return 0;
}
