/*
 * Plays a recording back through a freshly built game and judges whether it went the same way. Run
 * loads the file, compares build and seed, has SetUp rebuild the starting state, then makes a
 * ReplayInput the scene's input source and drives the frames headless or in a window. The replay
 * input supplies the input, each frame's length and the state comparison, so both runners follow
 * the recording's clock and end at its last frame. The result comes from two things: whether the
 * conditions matched (trusted) and whether the states did.
 */
#include "app/ReplayCommand.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <thread>

#include "app/ContentDirs.h"
#include "app/GameStateProbe.h"
#include "app/PlayOptions.h"
#include "app/RunReport.h"
#include "engine/app/BuildId.h"
#include "engine/input/Input.h"
#include "engine/io/SettingsStore.h"
#include "engine/replay/Recording.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/ReplayInput.h"
#include "engine/replay/SettingsSnapshot.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "game/content/ContentLibrary.h"
#include "platform/headless/HeadlessRunner.h"
#if BULWARK_WINDOWED
#include "app/WindowCost.h"
#include "platform/sdl/SdlInput.h"
#endif

namespace {

#if BULWARK_WINDOWED
// In a window the replay owns the input: the window's own events are swallowed (closing
// it still quits), and only the recording reaches the game.
class WindowedReplayInput : public engine::InputSource {
public:
  WindowedReplayInput(engine::Scene& scene, engine::InputSource& window, engine::ReplayInput& replay)
      : sink_(scene), window_(window), replay_(replay) {}
  void Poll(engine::Input& input) override {
    // The window is still polled so that its events are drained, but they land in a spare Input
    // that the game doesn't read; the replay then fills the real one.
    window_.Poll(sink_);
    replay_.Poll(input);
  }

private:
  engine::Input sink_;
  engine::InputSource& window_;
  engine::ReplayInput& replay_;
};

#endif

int64_t RunHeadless(engine::Scene& scene, engine::ReplayInput& replay, double speed) {
  platform::HeadlessRunner runner(scene);
  // Frame lengths come from the recording, not from the wall clock, so the speed chosen changes
  // the waiting and not the simulation.
  runner.frameSeconds = [&replay](int64_t frame) { return replay.FrameSeconds(frame); };
  const auto start = std::chrono::steady_clock::now();
  return runner.Run(replay.endFrame(), [&](int64_t) {
    if (speed <= 0) return;
    // Due times are counted from the start rather than from the previous frame, so one slow frame
    // is caught up instead of delaying the rest. At speed 2, a frame at 10 seconds of game time is
    // due 5 seconds after the start.
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(scene.time.unscaledTime / speed));
    std::this_thread::sleep_until(due);
  });
}

// `cost`, when given, gets what the window's frames cost.
int64_t RunWindowed(engine::Scene& scene, engine::ReplayInput& replay, const ReplayCommand::Options& options,
                    bool& opened, RunReport::FrameCost* cost) {
#if !BULWARK_WINDOWED
  (void)scene, (void)replay, (void)options, (void)cost;
  std::fprintf(stderr, "bulwark: this build has no window; add --headless to replay without one.\n");
  opened = false;
  return 0;
#else
  platform::SdlRunner::Options window = options.window;
  window.frameSeconds = [&replay](int64_t frame) { return replay.FrameSeconds(frame); };
  // Zero means unpaced when headless, but a window needs a real rate, so zero or less becomes 1.
  window.speed = options.speed > 0 ? options.speed : 1;
  window.maxFrames = replay.endFrame();
  platform::SdlRunner runner(scene, window);
  std::string error;
  // The wrapper below needs runner.input(), so the window has to open first. On failure opened
  // stays false, which Run turns into status 2.
  opened = runner.Open(error);
  if (!opened) {
    std::fprintf(stderr, "bulwark: cannot replay in a window: %s; add --headless to replay without one.\n",
                 error.c_str());
    return 0;
  }
  WindowedReplayInput input(scene, *runner.input(), replay);
  // Replaces the plain replay source that Run installed, so the window gets polled too.
  scene.System<engine::Input>().SetSource(&input);
  platform::FrameMeter meter;
  if (cost) meter.Attach(runner);
  runner.Run();
  // The wrapper is a local of this function, so the scene must let go of it before it is
  // destroyed.
  scene.System<engine::Input>().SetSource(nullptr);
  if (cost) *cost = WindowCost(meter, runner.firstFrameMs());
  return scene.time.frameCount;
#endif
}

// Says each content file that differs from the one the recording was played with; a
// recording that names none (made before they were kept) is taken as it is.
bool SameContent(const std::string& path, const std::map<std::string, std::string>& recorded,
                 const std::map<std::string, std::string>& now) {
  // Goes on after a difference so that each differing file is named. A recorded file missing from
  // the current set counts as different; a current file that the recording doesn't mention is not
  // reported.
  bool same = true;
  for (const auto& [file, fingerprint] : recorded) {
    const auto it = now.find(file);
    if (it != now.end() && it->second == fingerprint) continue;
    std::fprintf(stderr,
                 "bulwark: %s was recorded with another %s than this replay reads; pass --content with the folder of "
                 "content files it was recorded with.\n",
                 path.c_str(), file.c_str());
    same = false;
  }
  return same;
}

}  // namespace

bool ReplayCommand::Load(const std::string& path, engine::Recording& out, std::string& error) {
  std::string text;
  if (!engine::RecordingFile::Read(path, text, error)) return false;
  if (engine::Recording::Parse(text, out, error)) return true;
  // A read error is passed on as it came, while a parse error gets the path put in front here.
  error = path + ": " + error;
  return false;
}

bool ReplayCommand::SetUp(engine::Scene& scene, uint64_t seed, const engine::Recording& recording,
                          const std::string& content, const std::string& path, bool& sameContent, std::string& error) {
  // The progress the recorded game started from, in memory: a replay never touches saved progress.
  auto settings = std::make_unique<engine::SettingsStore>(scene.log);
  // Settings, ad network and search folders all go in before Build, so the game is built on the
  // recorded start and not on the defaults.
  if (!engine::SettingsSnapshot::Load(recording.settings, *settings, error)) return false;
  scene.SetSettings(std::move(settings));
  PlayOptions play;
  if (!PlayOptions::FromJson(recording.options, play, error)) return false;
  // Uses the seed being played, which may differ from the recording's own, so that the scene and
  // the ad network agree.
  play.InstallAdNetwork(scene, seed);
  auto& library = scene.System<game::ContentLibrary>();
  library.SetSearchDirs(ContentDirs(content));
  game::GameScene::Build(scene);
  // A difference is reported through sameContent and does not fail the set-up: the replay still
  // runs, but Run no longer trusts its result.
  sameContent = SameContent(path, play.content, library.fingerprints());
  // Has to follow Build, because it looks the kill cam up among the scene's components.
  play.InstallKillCam(scene);
  return true;
}

int ReplayCommand::Run(const Options& options) {
  engine::Recording recording;
  std::string error;
  if (!Load(options.path, recording, error)) {
    std::fprintf(stderr, "bulwark: cannot replay %s\n", error.c_str());
    return 2;
  }
  // Cleared by a different build, seed or content file. The replay goes on regardless, but with
  // verify set it can no longer end in status 0.
  bool trusted = true;
  const std::string build = engine::BuildId();
  if (!recording.build.empty() && recording.build != build) {
    std::fprintf(stderr,
                 "bulwark: %s was recorded by build %s; this is build %s, and a replay is exact only on the build "
                 "that made it.\n",
                 options.path.c_str(), recording.build.c_str(), build.c_str());
    trusted = false;
  }
  const uint64_t seed = options.seed.value_or(recording.seed);
  if (seed != recording.seed) {
    std::fprintf(
        stderr, "bulwark: replaying with seed %llu, but %s was recorded with seed %llu: it will not play the same.\n",
        static_cast<unsigned long long>(seed), options.path.c_str(), static_cast<unsigned long long>(recording.seed));
    trusted = false;
  }

  engine::Scene scene(seed);
  bool sameContent = true;
  if (!SetUp(scene, seed, recording, options.content, options.path, sameContent, error)) {
    std::fprintf(stderr, "bulwark: cannot replay %s: %s\n", options.path.c_str(), error.c_str());
    return 2;
  }
  if (!sameContent) trusted = false;
  GameStateProbe probe(scene);
  engine::ReplayInput replay(scene.time, recording, &probe);
  // Set before the first frame runs; a headless replay keeps this source throughout.
  scene.System<engine::Input>().SetSource(&replay);

  int64_t ran = 0;
  RunReport::FrameCost cost;
  const bool windowed = !options.headless;
  if (!windowed) {
    ran = RunHeadless(scene, replay, options.speed);
  } else {
    bool opened = false;
    // Without a report there is nowhere to put the frame costs, so null is passed and no meter is
    // attached.
    ran = RunWindowed(scene, replay, options, opened, options.report.empty() ? nullptr : &cost);
    if (!opened) return 2;
  }
  replay.CheckEnd();

  std::printf("replayed %lld of %lld frames; %d state checks compared\n", static_cast<long long>(ran),
              static_cast<long long>(recording.endFrame), replay.checksCompared());
  // The branches below go from the strongest evidence to the weakest, and only the first that
  // applies is printed. A mismatch wins over an early stop, since it tells where the run went
  // astray.
  bool same = trusted;
  const int carried = static_cast<int>(recording.checks.size());
  if (const auto& mismatch = replay.firstMismatch()) {
    std::printf("the state after frame %lld differs from the recording: %s\n", static_cast<long long>(mismatch->frame),
                mismatch->what.c_str());
    same = false;
  } else if (ran < recording.endFrame) {
    std::printf("the replay stopped before the recording's end\n");
    same = false;
  } else if (options.verify && recording.script) {
    // A script may be written by hand: nothing in it says what the game should reach.
    std::printf("%s is an input script, not a recording the game wrote: there is nothing to verify against\n",
                options.path.c_str());
    same = false;
  } else if (options.verify && replay.checksCompared() < carried) {
    // Reaching the last frame without a mismatch is not enough: with 12 checks carried and 9
    // compared, three states remain unproven, so verification fails.
    std::printf("only %d of the recording's %d state checks were compared\n", replay.checksCompared(), carried);
    same = false;
  } else if (options.verify) {
    std::printf("%s\n", trusted ? "the replay matches the recording" : "the states match, but see above");
  }
  // Written even after a mismatch. A failed write returns 1 whether or not verify is set.
  if (!options.report.empty() &&
      !RunReport::Write(options.report, RunReport::Build(scene, ran, windowed ? &cost : nullptr), error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return 1;
  }
  // Without verify, differences are printed but the status remains 0.
  return options.verify && !same ? 1 : 0;
}
