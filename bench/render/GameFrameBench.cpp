// The game's own frame drawn for real: stage 24 in play (the HUD over robots, bullets
// sent back and their particles, a barrier that never falls) and the main menu with the
// promotion panel playing its clip, in a window at phone sizes. Prints each case's
// median, p95 and worst frame (start to the end of the swap, the GPU waited for) and the
// overdraw of each pass. On Mesa's software renderer, as the figures in the README were taken:
//   LP_NUM_THREADS=3 xvfb-run -a -s "-screen 0 1200x2000x24" build/bench/render/bench_game_frame
// Options: --size WxH (repeatable; default 540x960 and 1080x1920), --frames N (default 300).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/game/BusyStage.h"
#include "engine/io/SettingsStore.h"
#include "engine/io/VideoBackend.h"
#include "engine/io/VideoPlayer.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/services/CPVideo.h"
#include "game/services/Consent.h"
#include "game/services/SDKController.h"
#include "platform/sdl/FrameMeter.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlRunner.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarmup = 60;  // frames after the case is set up, before counting
constexpr const char* kClipUrl = "https://127.0.0.1:1/menu.webm";

enum class Case { Stage24, MenuWithPanel };

struct Size {
  int width, height;
};

// Puts the development server's menu clip where the panel's player looks for kClipUrl.
bool CacheClip(game::CPVideo& panel) {
  const fs::path clip = fs::path(BULWARK_DEVSERVER_MEDIA) / "menu.webm";
  const fs::path cached = panel.videoPlayer->CachePath(kClipUrl);
  std::error_code ec;
  fs::create_directories(cached.parent_path(), ec);
  return fs::copy_file(clip, cached, fs::copy_options::overwrite_existing, ec) && !ec;
}

void SetUp(Case which, const game::GameScene::Handles& h) {
  if (which == Case::Stage24) {
    bench::StartBusyStage(h, 24);
    return;
  }
  if (!CacheClip(*h.sdkController->cpVideo))
    std::fprintf(stderr, "no clip in %s: the panel shows no picture\n", BULWARK_DEVSERVER_MEDIA);
  h.sdkController->cpVideo->Play("Bulwark", kClipUrl, "https://example.org/");
}

// Boots the game in a window of `size`, sets the case up once the boot has ended, lets it
// run `kWarmup` frames and counts `frames`. False when no window opens.
bool Measure(Case which, Size size, int frames, const fs::path& dir) {
  engine::Scene scene(1);
  scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log));  // in memory: fresh progress
  game::Consent{}.Store(scene.settings());                                // the first-launch question answered
  scene.settings().SetInt("Music", 1);                                    // sound off: the clip plays silently
  scene.System<engine::VideoService>().cacheDir = (dir / "cache").string();
  const game::GameScene::Handles h = game::GameScene::Build(scene);

  platform::SdlRunner::Options options;
  options.window.width = size.width;
  options.window.height = size.height;
  options.window.vsync = false;
  options.fixedStep = true;        // 1/30 s of game time a frame, as fast as it goes
  options.finishEachFrame = true;  // the rasterising counts in the frame it belongs to
  platform::SdlRunner runner(scene, options);
  std::string error;
  if (!runner.Open(error)) {
    std::fprintf(stderr, "no window (%s): run under xvfb-run\n", error.c_str());
    return false;
  }
  const glm::ivec2 drawable = runner.window().drawableSize();
  platform::FrameMeter meter;
  engine::FrameTimes update, render, present;  // the frame's parts, to tell the CPU's from the GPU's and the swap's
  int64_t setUpAt = -1;
  runner.onFrame = [&](const platform::SdlRunner::FrameTiming& t) {
    if (setUpAt < 0) {
      if (h.uiManager->bootFinished()) {
        SetUp(which, h);
        setUpAt = t.frame;
      }
      return;
    }
    if (t.frame <= setUpAt + kWarmup) return;
    meter.Add(t, runner.renderer()->MeasureOverdraw());
    update.Add(t.update);
    render.Add(t.render);
    present.Add(t.present);
    if (meter.times().count() >= frames) scene.app.Quit();
  };
  runner.Run();

  const engine::FrameTimes& times = meter.times();
  const platform::GlRenderer::Overdraw o = meter.meanOverdraw();
  std::printf(
      "%-24s %4dx%-4d  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms  overdraw %.2f (3D %.2f, particles %.2f, UI %.2f; "
      "worst frame %.2f)\n",
      which == Case::Stage24 ? "stage 24 in play" : "main menu, promotion", drawable.x, drawable.y, times.median(),
      times.Percentile(0.95), times.worst(), o.total(), o.world, o.particles, o.ui, meter.worstOverdraw());
  std::printf("%36s medians: update %.2f ms, render (GPU included) %.2f ms, swap %.2f ms\n", "", update.median(),
              render.median(), present.median());
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Size> sizes;
  int frames = 300;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    Size s{};
    if (arg == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &s.width, &s.height) == 2)
      sizes.push_back(s);
    else if (arg == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr, "usage: bench_game_frame [--size WxH]... [--frames N]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {{540, 960}, {1080, 1920}};
  const fs::path dir = fs::temp_directory_path() / ("bulwark-game-frame-" + std::to_string(getpid()));
  std::printf("%d frames after %d of warm-up, each from its start to the end of its swap\n", frames, kWarmup);
  bool ok = true;
  for (const Size size : sizes)
    for (const Case which : {Case::Stage24, Case::MenuWithPanel}) ok = Measure(which, size, frames, dir) && ok;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok ? 0 : 2;
}
