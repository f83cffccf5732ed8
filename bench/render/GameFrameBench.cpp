// The game's own frame drawn for real, in a window at phone sizes: stage 24 as the
// built-in bot plays it from saved progress (its HUD, robots, bullets and particles, and
// the result screen when it falls), the same stage at its busiest (a barrier that never
// falls sends every bullet back), the main menu with the promotion panel playing its clip and
// the busiest stage paused (the pause dialog over the frozen stage). Prints each case's
// median, p95 and worst frame (start to the end of the swap, the GPU waited for) and the
// overdraw of each pass. On Mesa's software renderer, as the figures in the README were taken:
//   LP_NUM_THREADS=3 xvfb-run -a -s "-screen 0 1200x2000x24" build/bench/render/bench_game_frame
// Options: --size WxH and --case N (1 the bot, 2 the busiest, 3 the menu, 4 paused), each
// repeatable (default both sizes, every case), --frames N (default 300), --screenshots DIR
// (each case's last counted frame as DIR/case-N-WxH.png, to compare two builds' pictures:
// every case plays the same frames in each run).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "bench/game/BusyStage.h"
#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameScene.h"
#include "game/core/Boot.h"
#include "game/core/SettingsKeys.h"
#include "game/services/CPVideo.h"
#include "game/services/Consent.h"
#include "game/services/SDKController.h"
#include "game/ui/UIGameplay.h"
#include "platform/sdl/FrameMeter.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRunner.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWarmup = 60;  // frames after the case is set up, before counting
constexpr const char* kClipUrl = "https://127.0.0.1:1/menu.webm";

enum class Case { Stage24Bot, Stage24Busiest, MenuWithPanel, Stage24Paused };
constexpr int kCases = 4;
constexpr const char* kCaseNames[] = {"stage 24, the bot", "stage 24 at its busiest", "main menu, promotion",
                                      "stage 24, paused"};
constexpr int kPauseAfter = kWarmup / 2;  // frames of play before the paused case pauses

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

// Progress saved at the start of stage 24: 30 units for the first stage, 5 more for each next.
void StoreStage24(engine::SettingsStore& settings) {
  const int length = 30 + 5 * 23, end = 24 * 30 + 5 * (23 * 24 / 2);
  settings.SetInt(game::SettingsKeys::STAGE, 24);
  settings.SetInt(game::SettingsKeys::STAGE_CHECK, end);
  settings.SetInt(game::SettingsKeys::DISTANCE_TEMP, length);
  settings.SetInt(game::SettingsKeys::DISTANCE, end - length);
  settings.SetInt(game::SettingsKeys::ALR_FIRST, 1);
}

// Once the boot has ended; false while the case is not under way yet (the bot's game not started).
bool SetUp(Case which, const game::GameScene::Handles& h) {
  if (which == Case::Stage24Bot) return h.gameMaster->isGameStarted();
  if (which == Case::Stage24Busiest || which == Case::Stage24Paused) {
    bench::StartBusyStage(h, 24);
    return true;
  }
  if (!CacheClip(*h.sdkController->cpVideo))
    std::fprintf(stderr, "no clip in %s: the panel shows no picture\n", BULWARK_DEVSERVER_MEDIA);
  h.sdkController->cpVideo->Play("Bulwark", kClipUrl, "https://example.org/");
  return true;
}

// Boots the game in a window of `size`, sets the case up once the boot has ended, lets it
// run `kWarmup` frames and counts `frames`; writes the last as `screenshot` unless that is
// empty. False when no window opens or the picture cannot be written.
bool Measure(Case which, Size size, int frames, const fs::path& dir, const std::string& screenshot) {
  engine::Scene scene(1);
  scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log));  // in memory: fresh progress
  game::Consent{}.Store(scene.settings());                                // the first-launch question answered
  scene.settings().SetInt("Music", 1);                                    // sound off: the clip plays silently
  scene.System<engine::VideoService>().cacheDir = (dir / "cache").string();
  if (which == Case::Stage24Bot) StoreStage24(scene.settings());
  const game::GameScene::Handles h = game::GameScene::Build(scene);
  Autoplay bot(scene);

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
  if (which == Case::Stage24Bot) {  // the bot plays through the window's own input
    engine::Input& input = scene.System<engine::Input>();
    bot.passThrough = input.source();
    input.SetSource(&bot);
  }
  platform::FrameMeter meter;
  engine::FrameTimes update, render, present;  // the frame's parts, to tell the CPU's from the GPU's and the swap's
  int64_t setUpAt = -1;
  bool written = true;
  runner.onFrame = [&](const platform::SdlRunner::FrameTiming& t) {
    if (setUpAt < 0) {
      if (h.uiMaster->boot->finished() && SetUp(which, h)) setUpAt = t.frame;
      return;
    }
    if (which == Case::Stage24Paused && t.frame == setUpAt + kPauseAfter) h.uiMaster->UIG->PauseClick();
    if (t.frame <= setUpAt + kWarmup) return;
    meter.Add(t, runner.renderer()->MeasureOverdraw());
    update.Add(t.update);
    render.Add(t.render);
    present.Add(t.present);
    if (meter.times().count() < frames) return;
    if (!screenshot.empty()) {  // drawn again as it was: the frame loop does not move between
      std::string error;
      runner.renderer()->Render(scene);
      written = platform::WriteScreenshot(screenshot, drawable, error);
      if (!written) std::fprintf(stderr, "screenshot %s: %s\n", screenshot.c_str(), error.c_str());
    }
    scene.app.Quit();
  };
  runner.Run();

  const engine::FrameTimes& times = meter.times();
  const platform::GlRenderer::Overdraw o = meter.meanOverdraw();
  std::printf(
      "%-24s %4dx%-4d  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms  overdraw %.2f (3D %.2f, particles %.2f, UI %.2f; "
      "worst frame %.2f)\n",
      kCaseNames[static_cast<int>(which)], drawable.x, drawable.y, times.median(), times.Percentile(0.95),
      times.worst(), o.total(), o.world, o.particles, o.ui, meter.worstOverdraw());
  std::printf("%36s medians: update %.2f ms, render (GPU included) %.2f ms, swap %.2f ms\n", "", update.median(),
              render.median(), present.median());
  std::fflush(stdout);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Size> sizes;
  std::vector<Case> cases;
  int frames = 300;
  std::string screenshots;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    Size s{};
    if (arg == "--size" && i + 1 < argc && std::sscanf(argv[++i], "%dx%d", &s.width, &s.height) == 2)
      sizes.push_back(s);
    else if (arg == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else if (arg == "--case" && i + 1 < argc && std::atoi(argv[i + 1]) >= 1 && std::atoi(argv[i + 1]) <= kCases)
      cases.push_back(static_cast<Case>(std::atoi(argv[++i]) - 1));
    else if (arg == "--screenshots" && i + 1 < argc)
      screenshots = argv[++i];
    else {
      std::fprintf(stderr,
                   "usage: bench_game_frame [--size WxH]... [--case 1|2|3|4]... [--frames N] [--screenshots DIR]\n");
      return 2;
    }
  }
  if (sizes.empty()) sizes = {{540, 960}, {1080, 1920}};
  if (cases.empty()) cases = {Case::Stage24Bot, Case::Stage24Busiest, Case::MenuWithPanel, Case::Stage24Paused};
  const fs::path dir = fs::temp_directory_path() / ("bulwark-game-frame-" + std::to_string(getpid()));
  std::printf("%d frames after %d of warm-up, each from its start to the end of its swap\n", frames, kWarmup);
  bool ok = true;
  for (const Size size : sizes)
    for (const Case which : cases) {
      std::string shot;
      if (!screenshots.empty())
        shot = (fs::path(screenshots) / ("case-" + std::to_string(static_cast<int>(which) + 1) + "-" +
                                         std::to_string(size.width) + "x" + std::to_string(size.height) + ".png"))
                   .string();
      ok = Measure(which, size, frames, dir, shot) && ok;
    }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return ok ? 0 : 2;
}
