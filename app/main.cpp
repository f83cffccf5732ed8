// bulwark: command line, backend choice, the scene, the loop.
#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Autoplay.h"
#include "app/BotProfile.h"
#include "app/BugReport.h"
#include "app/ContentDirs.h"
#include "app/CrashHandler.h"
#include "app/DataFolderLock.h"
#include "app/HelpFormatter.h"
#include "app/LogTail.h"
#include "app/OptionChecks.h"
#include "app/PlayOptions.h"
#include "app/ReplayCommand.h"
#include "app/RunReport.h"
#include "app/SessionRecorder.h"
#include "app/StartPresser.h"
#include "app/WholeNumber.h"
#include "app/WritePoints.h"
#include "engine/app/BuildId.h"
#include "engine/io/LogFile.h"
#include "engine/io/SettingsStore.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/AnalyticsOutbox.h"
#include "engine/sdk/AnalyticsUploader.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/sdk/OutboxAnalytics.h"
#include "engine/sdk/ServerAdNetwork.h"
#include "engine/video/VideoBackend.h"
#include "game/GameScene.h"
#include "game/content/ContentLibrary.h"
#include "game/content/IconArt.h"
#include "game/services/Consent.h"
#include "platform/headless/HeadlessRunner.h"
#if BULWARK_WINDOWED
#include "app/WindowCost.h"
#include "platform/sdl/FrameMeter.h"
#include "platform/sdl/SdlRunner.h"
#endif

namespace {

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bulwark";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/share/bulwark";
  return std::filesystem::current_path() / "bulwark-data";
}

// Logs are state, not data: $XDG_STATE_HOME/bulwark, else ~/.local/state/bulwark.
std::filesystem::path DefaultLogDir() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bulwark";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local/state/bulwark";
  return std::filesystem::current_path() / "bulwark-data";
}

std::string VersionText() {
  const std::string id = engine::BuildCommit();
  return std::string("bulwark ") + engine::Application::version + (id.empty() ? "" : " (build " + id + ")");
}

struct Options {
  bool headless = false;
  int64_t frames = 900;
  uint64_t seed = 1;
  std::string dataDir;
  bool debugLog = false;
  bool start = false;
  bool autoplay = false;
  BotProfile bot;  // how the built-in bot plays (--bot)
  std::string report;
  std::string window = "540x960";
  bool fullscreen = false;
  bool windowGiven = false;  // --window was on the command line
  bool framesGiven = false;  // --frames was: a windowed run ends after them too
  std::string screenshot;
  int64_t atFrame = 1;
  std::string adNetwork = "house";
  engine::HouseAdNetwork::Config house;
  bool noAnalytics = false;
  bool declineRevive = false;
  std::string servicesUrl;
  std::string caFile;
  std::string record;
  std::string replay;
  bool verify = false;
  double speed = 0;
  std::string bugReport;
  std::string content;
  bool contentReload = false;
};

// The ad network the run uses; the built-in one follows the frame clock in lockstep
// where frames are fixed, so a seeded run replays its ads exactly.
void InstallAdNetwork(engine::Scene& scene, const Options& opt, const std::filesystem::path& dataDir) {
  if (opt.adNetwork == "server") {
    engine::ServerAdNetwork::Config server;
    server.servicesUrl = opt.servicesUrl;
    server.cacheDir = (dataDir / "cache" / "ads").string();
    scene.System<engine::AdService>().SetNetwork(
        std::make_unique<engine::ServerAdNetwork>(scene.System<engine::HttpClient>(), scene.log, server));
    return;
  }
  if (opt.adNetwork != "house") return;  // "none": the network that never fills
  engine::HouseAdNetwork::Config config = opt.house;
  config.lockstep = opt.headless || !opt.screenshot.empty();
  config.seed = opt.seed;
  scene.System<engine::AdService>().SetNetwork(std::make_unique<engine::HouseAdNetwork>(config));
}

constexpr const char* LAST_GAME_FILE = "last-game.bwr";

// What happens to this run's recording: the last game in the data dir, --record, and the
// bug report on F9 or at the end.
struct RunRecording {
  SessionRecorder& session;
  LogTail& tail;
  std::filesystem::path dataDir;
  const Options& opt;
  std::string machine;
  bool folderInUse = false;         // another copy writes the data folder: leave its files alone
  engine::WriteStep lastGameSteps;  // the steps of writing the last game, for the crash harness

  void BugReportNow(const std::string& path, engine::Scene& scene) {
    BugReport::SaveNow(path, session, machine, tail, scene);
  }
  std::string ReportPath(int64_t frame) const {
    if (!opt.bugReport.empty()) return opt.bugReport;
    return (dataDir / ("bug-report-" + std::to_string(frame) + ".txt")).string();
  }
  // False when --record or --bug-report asked for a file that could not be written.
  bool AtExit(engine::Log& log) {
    std::string error;
    if (!folderInUse && !session.Save((dataDir / LAST_GAME_FILE).string(), "exit", error, lastGameSteps))
      log.Error("last game: " + error);
    bool ok = true;
    if (!opt.record.empty() && !session.Save(opt.record, "exit", error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      ok = false;
    }
    if (!opt.bugReport.empty()) {
      ok = BugReport::Write(opt.bugReport, session, machine, tail, error) && ok;
      if (!ok) std::fprintf(stderr, "error: %s\n", error.c_str());
    }
    return ok;
  }
};

// What of the command line shapes play, as a recording carries it.
PlayOptions PlayOptionsOf(const Options& opt) {
  PlayOptions play;
  play.adNetwork = opt.adNetwork;
  play.house = opt.house;
  play.killCam = !opt.headless;
  return play;
}

// Progression events go to the outbox and analytics.jsonl in the data directory, shared
// only with the player's consent; --no-analytics keeps them in memory and writes nothing.
void InstallAnalytics(engine::Scene& scene, const Options& opt, const std::filesystem::path& dataDir,
                      WritePoints& points) {
  if (opt.noAnalytics) return;
  auto outbox = std::make_unique<engine::AnalyticsOutbox>(scene.log, (dataDir / "analytics.sqlite3").string(),
                                                          points.StepsOf("outbox"));
  const bool sharing = game::Consent::Load(scene.settings()).shareAnalytics;
  auto sink = std::make_unique<engine::OutboxAnalytics>(scene.log, std::move(outbox),
                                                        (dataDir / "analytics.jsonl").string(), sharing);
  sink->SetWriteStep(points.StepsOf("analytics log"));
  scene.System<engine::AnalyticsService>().SetSink(std::move(sink));
}

// With a services host, the shared events of the outbox are uploaded to its collector.
void InstallUpload(engine::Scene& scene, const Options& opt) {
  auto* sink = dynamic_cast<engine::OutboxAnalytics*>(&scene.System<engine::AnalyticsService>().sink());
  if (!sink || opt.servicesUrl.empty()) return;
  engine::AnalyticsUploader::Config upload;
  upload.servicesUrl = opt.servicesUrl;
  scene.System<engine::AnalyticsUploader>().Configure(&sink->outbox(), upload, [sink] { return sink->sharing(); });
}

// Replays faster than this are the same as "as fast as it goes".
constexpr double MAX_REPLAY_SPEED = 1000;

#if BULWARK_WINDOWED
// As near the program's start as its own code gets (the loader has run), for the time to
// a window's first frame.
const std::chrono::steady_clock::time_point programStart = std::chrono::steady_clock::now();

// "WxH" in pixels, as OptionChecks::WindowSize reads it.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  return OptionChecks::WindowSize(text, width, height).empty();
}

// Plays in a window; where there is none to be had, one line says so and points to --headless.
// Puts `overlay` (the bot or the start presser) on top of the window's own input.
template <class Overlay>
void LayerOver(engine::Input& input, Overlay& overlay) {
  overlay.passThrough = input.source();
  input.SetSource(&overlay);
}

// `app`, where given, has the window's remembered place; a replay has none.
platform::SdlRunner::Options WindowOptions(const Options& opt, const engine::Application* app) {
  platform::SdlRunner::Options window;
  ParseWindowSize(opt.window, window.window.width, window.window.height);
  // The window comes back where the player left it, unless the command line says otherwise
  // (a screenshot is always taken at the size asked for).
  if (app && !opt.windowGiven && opt.screenshot.empty()) {
    const engine::Application::WindowPlace& place = app->windowPlace();
    window.window.x = place.x;
    window.window.y = place.y;
    window.window.width = place.width;
    window.window.height = place.height;
  }
  window.window.fullscreen = opt.fullscreen;
  window.picturesFallback = opt.dataDir;
  window.window.iconSize = 64;
  window.window.icon = game::IconArt::Paint(window.window.iconSize);
  window.screenshotPath = opt.screenshot;
  window.screenshotFrame = opt.atFrame;
  window.startedAt = programStart;
  return window;
}

// The run's report with what its frames cost; false when it could not be written.
bool WriteWindowReport(engine::Scene& scene, const std::string& path, const platform::FrameMeter& meter,
                       double firstFrameMs) {
  const RunReport::FrameCost cost = WindowCost(meter, firstFrameMs);
  std::string error;
  if (RunReport::Write(path, RunReport::Build(scene, scene.time.frameCount, &cost), error)) return true;
  std::fprintf(stderr, "error: %s\n", error.c_str());
  return false;
}

int RunWindowed(engine::Scene& scene, const Options& opt, Autoplay* bot, StartPresser* presser, RunRecording& rec) {
  platform::SdlRunner::Options window = WindowOptions(opt, &scene.app);
  if (opt.framesGiven) window.maxFrames = opt.frames;
  window.onReportKey = [&] { rec.BugReportNow(rec.ReportPath(scene.time.frameCount), scene); };
  platform::SdlRunner runner(scene, window);
  std::string error;
  if (!runner.Open(error)) {
    std::fprintf(stderr, "bulwark: cannot play in a window: %s; run with --headless to play without one.\n",
                 error.c_str());
    return 2;
  }
  // Said again once the sound device has opened: the machine lines name its driver.
  auto describeMachine = [&] {
    rec.machine = BugReport::Machine(runner.Describe());
    if (!rec.folderInUse)
      CrashHandler::Install((rec.dataDir / CrashHandler::kFileName).string(), rec.session.recorder(), rec.tail,
                            rec.machine);
  };
  describeMachine();
  runner.onSoundOpened = describeMachine;
  // Open installed the window's input; the bot or the presser plays on top of it.
  engine::Input& input = scene.System<engine::Input>();
  if (bot)
    LayerOver(input, *bot);
  else if (presser)
    LayerOver(input, *presser);
  platform::FrameMeter meter;
  if (!opt.report.empty()) meter.Attach(runner);
  const int status = runner.Run();
  bool ok = rec.AtExit(scene.log);
  if (!opt.report.empty()) ok = WriteWindowReport(scene, opt.report, meter, runner.firstFrameMs()) && ok;
  return ok ? status : 1;
}
#else
// A build without a window (the WebAssembly one under Node) plays only headless.
int RunWindowed(engine::Scene&, const Options&, Autoplay*, StartPresser*, RunRecording&) {
  std::fprintf(stderr, "bulwark: this build has no window; run with --headless.\n");
  return 2;
}
#endif

// A count option read strictly: digits only, from 0 to `max` (CLI11 alone would wrap
// "-1" to the largest value and echo a number of any length).
CLI::Option* AddCount(CLI::App& cli, const char* name, uint64_t& target, uint64_t max, const char* help) {
  return cli
      .add_option_function<std::string>(
          name,
          [&target, max, name](const std::string& text) {
            std::string error;
            if (!ParseWholeNumber(text, max, target, error))
              throw CLI::ValidationError(std::string(name) + ": " + error);
          },
          help)
      ->type_name("N");
}

// SIGTERM and SIGINT end a headless run after the frame in progress, so its report is written.
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

// Every line goes to the run's log file; errors, and debug lines when they are on, also to stderr.
void OpenLogFile(engine::Log& log, engine::LogFile& file, const std::filesystem::path& dir) {
  std::string error;
  if (!file.Open(dir / "bulwark.log", error)) {
    log.Error("no log file: " + error);
    return;
  }
  log.SetSink([&file](engine::Log::Level level, std::string_view line) {
    file.Write(level, line);
    engine::Log::PrintToStderr(level, line);
  });
}

// HTTPS and the clip cache, before the game is built: the services start with it.
void ConfigureServices(engine::Scene& scene, const Options& opt, const std::filesystem::path& dataDir) {
  engine::HttpClient::Settings http;
  http.caFile = opt.caFile;
  http.servicesUrl = opt.servicesUrl;
  http.userAgent = std::string("Bulwark/") + engine::Application::version;
  scene.System<engine::HttpClient>().Configure(http);
  scene.System<engine::VideoService>().cacheDir = (dataDir / "cache" / "clips").string();
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  CLI::App cli{"Bulwark: run, raise the shield, send the bullets back.", HelpFormatter::ProgramName(argv[0])};
  cli.formatter(std::make_shared<HelpFormatter>());
  cli.set_version_flag("--version", VersionText(), "Print the name, version and build id, then exit");
  cli.add_flag("--headless", opt.headless, "Run without a window (fixed 1/30 s frames)");
  uint64_t frames = static_cast<uint64_t>(opt.frames);
  AddCount(cli, "--frames", frames, INT64_MAX,
           "Frames to run (headless default 900; in a window, given, it ends the run after them)");
  AddCount(cli, "--seed", opt.seed, UINT64_MAX, "Seed of the run's random source, 0 to 2^64-1 (default 1)");
  cli.add_option("--data-dir", opt.dataDir,
                 "Where settings are kept (default $XDG_DATA_HOME/bulwark); a run given DIR also logs there")
      ->type_name("DIR");
  cli.add_flag("--debug-log", opt.debugLog, "Write debug log lines (on by default in a debug build)");
  cli.add_flag("--start", opt.start, "Press the main menu's start button once the boot has ended");
  cli.add_flag("--autoplay", opt.autoplay, "Let the built-in bot play; it presses start itself (replaces --start)");
  cli.add_option_function<std::string>(
         "--bot",
         [&opt](const std::string& name) {
           if (!BotProfile::Find(name, opt.bot))
             throw CLI::ValidationError("--bot: no profile '" + name + "' (there are " + BotProfile::Names() + ")");
         },
         "With --autoplay: the bot plays like this kind of player: " + BotProfile::Names() + " (default perfect)")
      ->type_name("PROFILE")
      ->needs(cli.get_option("--autoplay"));
  cli.add_option("--report", opt.report, "Write a JSON summary of the run to FILE at exit")->type_name("FILE");
  auto* headless = cli.get_option("--headless");
  cli.add_option("--window", opt.window, "Window size in pixels, WxH (default 540x960)")
      ->check(CLI::Validator(
          [](std::string& text) {
            int w = 0, h = 0;
            return OptionChecks::WindowSize(text, w, h);
          },
          "WxH"))
      ->excludes(headless);
  cli.add_flag("--fullscreen", opt.fullscreen, "Play full screen")->excludes(headless);
  auto* screenshot =
      cli.add_option("--screenshot", opt.screenshot, "Write a frame as PNG to FILE and exit (fixed 1/30 s frames)")
          ->type_name("FILE")
          ->excludes(headless);
  cli.add_option("--at-frame", opt.atFrame, "The frame --screenshot writes (default 1)")
      ->check(CLI::Validator(
          [](std::string& text) { return OptionChecks::NumberInRange(text, 1, 1e9, "a frame number"); }, "N"))
      ->needs(screenshot);
  cli.add_option("--ad-network", opt.adNetwork,
                 "Which ad network serves the ads: house (built in), server (asks --services-url) or none")
      ->check(CLI::IsMember({"house", "server", "none"}));
  cli.add_option("--ad-fill-rate", opt.house.fillRate, "House ads: share of loads that fill (default 1)")
      ->check(
          CLI::Validator([](std::string& text) { return OptionChecks::NumberInRange(text, 0, 1, "a share"); }, "R"));
  cli.add_option("--ad-latency", opt.house.loadLatency, "House ads: seconds a load takes (default 0.5)")
      ->check(
          CLI::Validator([](std::string& text) { return OptionChecks::NumberInRange(text, 0, 3600, "seconds"); }, "S"));
  cli.add_flag("--ad-fail-show", opt.house.failToShow, "House ads: every show fails");
  cli.add_flag("--ad-close-early", opt.house.closeBeforeReward,
               "House ads: rewarded ads close by themselves before the reward");
  cli.add_option("--ad-interstitial-cap", opt.house.interstitialCap,
                 "House ads: seconds between two interstitials (default 90, 0 for none)")
      ->check(CLI::Validator([](std::string& text) { return OptionChecks::NumberInRange(text, 0, 86400, "seconds"); },
                             "S"));
  cli.add_flag("--no-analytics", opt.noAnalytics, "Record no analytics events (nothing is written or sent)");
  cli.add_flag("--decline-revive", opt.declineRevive, "The bot skips the revive offer instead of watching the ad");
  cli.add_option("--services-url", opt.servicesUrl,
                 "https://host[:port] of the cross-promotion list, ad decisions and analytics collector")
      ->check(CLI::Validator(OptionChecks::ServicesUrl, "URL"));
  cli.add_option("--ca-file", opt.caFile, "Trust the certificate authorities in this PEM file (default: the system's)")
      ->check(CLI::ExistingFile);
  cli.add_option("--record", opt.record, "Write this run's recording to FILE at exit (compressed)")->type_name("FILE");
  auto* replay = cli.add_option("--replay", opt.replay, "Play back a recording, a bug report or an input script")
                     ->type_name("FILE")
                     ->excludes(cli.get_option("--record"))
                     ->excludes(cli.get_option("--autoplay"))
                     ->excludes(cli.get_option("--start"));
  cli.add_flag("--verify", opt.verify, "With --replay: exit 1 at the first state that differs from the recording")
      ->needs(replay);
  cli.add_option("--speed", opt.speed, "With --replay: times real time (default: headless as fast as it goes)")
      ->check(CLI::Validator(
          [](std::string& text) {
            return OptionChecks::NumberAbove(text, 0, MAX_REPLAY_SPEED, "a speed (times real time)");
          },
          "X"))
      ->needs(replay);
  cli.add_option("--bug-report", opt.bugReport, "Write a bug report to FILE at exit (F9 in the window writes one too)")
      ->type_name("FILE")
      ->excludes(replay);
  cli.add_option("--content", opt.content,
                 "Read the content files (stage table, upgrades, particles) from DIR instead of the installed ones")
      ->check(CLI::ExistingDirectory);
  cli.add_flag("--content-reload", opt.contentReload, "F5 reloads the content files in place (on in a debug build)");
  cli.footer(
      "The log of each run is written to $XDG_STATE_HOME/bulwark/bulwark.log (else\n"
      "~/.local/state/bulwark/bulwark.log), or to bulwark.log in --data-dir when one is given;\n"
      "the logs of the four runs before it are kept as bulwark.log.1 to bulwark.log.4.");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& done) {  // --help, --version
    return cli.exit(done);
  } catch (const CLI::ParseError& wrong) {
    std::fprintf(stderr, "bulwark: %s (see bulwark --help)\n", wrong.what());
    return 2;
  }
  opt.frames = static_cast<int64_t>(frames);
  if (opt.headless) StopOnSignals();  // from the start: a signal during the boot stops after the first frame
  if (opt.adNetwork == "server" && opt.servicesUrl.empty()) {
    std::fprintf(stderr, "bulwark: --ad-network server needs --services-url (see bulwark --help)\n");
    return 2;
  }

  opt.windowGiven = cli.count("--window") > 0;
  opt.framesGiven = cli.count("--frames") > 0;
  const bool dataDirGiven = !opt.dataDir.empty();
  if (!opt.replay.empty()) {
    ReplayCommand::Options replayOptions;
    replayOptions.path = opt.replay;
    replayOptions.verify = opt.verify;
    replayOptions.speed = opt.speed;
    replayOptions.headless = opt.headless;
    if (cli.count("--seed") > 0) replayOptions.seed = opt.seed;
#if BULWARK_WINDOWED
    replayOptions.window = WindowOptions(opt, nullptr);
#endif
    replayOptions.report = opt.report;
    replayOptions.content = opt.content;
    return ReplayCommand::Run(replayOptions);
  }

  const std::filesystem::path dataDir = opt.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt.dataDir);
  opt.dataDir = dataDir.string();
  // A folder the player named must be one; the default one that cannot be made still plays,
  // with progress kept in memory and the reason in the log.
  const std::string dataDirProblem = OptionChecks::DataDir(opt.dataDir);
  if (dataDirGiven && !dataDirProblem.empty()) {
    std::fprintf(stderr, "bulwark: --data-dir: %s (see bulwark --help)\n", dataDirProblem.c_str());
    return 2;
  }

  // A second copy on a folder in use plays on without saving: the player sees the game
  // and, on the menu, why nothing is saved; waiting or quitting would show nothing at all.
  DataFolderLock folder;
  if (folder.Take(dataDir) == DataFolderLock::State::InUse)
    std::fprintf(stderr, "bulwark: another copy of the game is using %s; this one plays without saving\n",
                 dataDir.c_str());
  if (const std::string left = folder.inUse() ? "" : CrashHandler::TakeLeftReport(dataDir.string()); !left.empty())
    std::fprintf(stderr, "bulwark: the last run crashed; its bug report is %s (bulwark --replay %s reproduces it)\n",
                 left.c_str(), left.c_str());

  engine::LogFile logFile;  // outlives the scene, whose teardown may still log
  LogTail tail;             // so does this
  WritePoints points;       // and this, which the files' writers tell; off unless the crash harness asks
  engine::Scene scene(opt.seed);
  if (opt.debugLog) scene.log.SetDebugEnabled(true);
  if (!folder.inUse()) OpenLogFile(scene.log, logFile, dataDirGiven ? dataDir : DefaultLogDir());
  tail.Install(scene.log);  // for bug reports, on top of the file and stderr
  logFile.Write(engine::Log::Level::Debug, VersionText() + ", data in " + dataDir.string());  // the file only
  if (!dataDirProblem.empty()) scene.log.Error("data directory: " + dataDirProblem);
  engine::SettingsStore::Options store;
  if (folder.inUse()) store.readOnlyReason = "another copy of the game is running";
  store.writeHook = points.SettingsHook();
  scene.SetSettings(
      std::make_unique<engine::SettingsStore>(scene.log, (dataDir / "settings.sqlite3").string(), std::move(store)));
  points.Watch(scene.settings());
  ConfigureServices(scene, opt, dataDir);
  if (opt.adNetwork == "server")
    InstallAdNetwork(scene, opt, dataDir);
  else  // the house network in lockstep, as a replay sets it up again
    PlayOptionsOf(opt).InstallAdNetwork(scene, opt.seed);
  if (!folder.inUse()) InstallAnalytics(scene, opt, dataDir, points);
  InstallUpload(scene, opt);
  auto& content = scene.System<game::ContentLibrary>();
  content.SetSearchDirs(ContentDirs(opt.content));
  content.reloadEnabled = content.reloadEnabled || opt.contentReload;
  const game::GameScene::Handles handles = game::GameScene::Build(scene);
  PlayOptionsOf(opt).InstallKillCam(scene);
  StartPresser presser(*handles.uiMaster);
  Autoplay::Tuning tuning;
  tuning.acceptRevive = !opt.declineRevive;
  Autoplay bot(scene, tuning, opt.bot, opt.seed);
  if (opt.start) scene.System<engine::Input>().SetSource(&presser);
  if (opt.autoplay) scene.System<engine::Input>().SetSource(&bot);  // it presses start itself
  PlayOptions played = PlayOptionsOf(opt);
  played.content = content.fingerprints();  // what the boot read, so a replay can tell its own apart
  SessionRecorder session(scene, opt.seed, played.ToJson());
  RunRecording rec{session,
                   tail,
                   dataDir,
                   opt,
                   BugReport::Machine("backend: headless, no GL, silent audio"),
                   folder.inUse(),
                   points.StepsOf("recording")};
  if (!folder.inUse())
    CrashHandler::Install((dataDir / CrashHandler::kFileName).string(), session.recorder(), tail, rec.machine);

  if (!opt.headless) {
    const int status =
        RunWindowed(scene, opt, opt.autoplay ? &bot : nullptr, opt.start && !opt.autoplay ? &presser : nullptr, rec);
    CrashHandler::Uninstall();
    return status;
  }
  platform::HeadlessRunner runner(scene);
  const int64_t ran = runner.Run(opt.frames, [&scene](int64_t) {
    if (stopRequested) scene.app.Quit();
  });
  if (stopRequested) std::printf("stopped by a signal\n");
  std::printf("ran %lld frames\n", static_cast<long long>(ran));
  if (opt.autoplay) {
    const Autoplay::Stats& played = bot.stats();
    std::printf("autoplay: %lld games lost, %lld shield raises, %lld frames with the shield held\n",
                static_cast<long long>(played.retryPresses), static_cast<long long>(played.raises),
                static_cast<long long>(played.framesHeld));
  }
  bool ok = rec.AtExit(scene.log);
  CrashHandler::Uninstall();
  if (!opt.report.empty()) {
    std::string error;
    if (!RunReport::Write(opt.report, RunReport::Build(scene, ran), error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
  }
  return ok ? 0 : 1;
}
