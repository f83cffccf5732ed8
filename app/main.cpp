// bulwark: command line, backend choice, the scene, the loop.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bulwark";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/bulwark";
  return std::filesystem::current_path() / "bulwark-data";
}

struct Options {
  bool headless = false;
  int64_t frames = 900;
  uint64_t seed = 1;
  std::string dataDir;
  bool debugLog = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Bulwark: run, raise the shield, send the bullets back."};
  cli.set_version_flag("--version", std::string(engine::Application::version));
  cli.add_flag("--headless", opt.headless, "Run without a window (fixed 1/30 s frames)");
  cli.add_option("--frames", opt.frames, "Frames to run headless")->check(CLI::NonNegativeNumber);
  cli.add_option("--seed", opt.seed, "Seed of the run's random source");
  cli.add_option("--data-dir", opt.dataDir, "Where settings and logs are kept (default $XDG_DATA_HOME/bulwark)");
  cli.add_flag("--debug-log", opt.debugLog, "Write debug log lines (on by default in a debug build)");
  CLI11_PARSE(cli, argc, argv);

  const std::filesystem::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);

  engine::Scene scene(opt.seed);
  if (opt.debugLog) scene.log.SetDebugEnabled(true);
  if (ec) scene.log.Error("cannot create the data directory " + dataDir.string() + ": " + ec.message());
  scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log, (dataDir / "settings.sqlite3").string()));

  if (!opt.headless) {
    std::fprintf(stderr, "This build has no window backend yet; run with --headless.\n");
    return 2;
  }
  platform::HeadlessRunner runner(scene);
  const int64_t ran = runner.Run(opt.frames);
  std::printf("ran %lld frames\n", static_cast<long long>(ran));
  return 0;
}
