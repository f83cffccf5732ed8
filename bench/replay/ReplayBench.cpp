// What recording costs while a game is played, and how fast a recording replays headless.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Autoplay.h"
#include "app/GameStateProbe.h"
#include "app/PlayOptions.h"
#include "app/SessionRecorder.h"
#include "bench/support/AllocationCounter.h"
#include "engine/io/SettingsStore.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/Recording.h"
#include "engine/replay/ReplayInput.h"
#include "engine/scene/Scene.h"
#include "game/GameScene.h"
#include "platform/headless/HeadlessRunner.h"

namespace {

constexpr double GAME_FPS = 30;

void ReportAllocations(benchmark::State& state, size_t before, const char* per) {
  state.counters[per] = benchmark::Counter(static_cast<double>(bench_support::Allocations() - before) /
                                           static_cast<double>(state.iterations()));
}

// One pointer move written: the commonest event of a game in a window.
void BM_RecordPointerEvent(benchmark::State& state) {
  engine::Scene scene;
  engine::Recorder recorder(scene.time, nullptr);
  recorder.Begin("bench", 1, "{}");
  float x = 0;
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    recorder.OnPointerMove({x, 480.25f});
    x += 0.5f;
  }
  ReportAllocations(state, before, "allocs/event");
}
BENCHMARK(BM_RecordPointerEvent);

// A frame as the recorder meets it in play: the poll's two calls, a key command and a
// stick value every frame, and the game's state sampled every 300 frames (the probe
// reads the real booted game).
void BM_RecordFrame(benchmark::State& state) {
  engine::Scene scene(1);
  game::GameScene::Build(scene);
  platform::HeadlessRunner(scene).Run(300);  // booted
  GameStateProbe probe(scene);
  engine::Recorder recorder(scene.time, &probe);
  recorder.Begin("bench", 1, "{}");
  engine::Input& input = scene.System<engine::Input>();
  float v = 0;
  const size_t before = bench_support::Allocations();
  for (auto _ : state) {
    ++scene.time.frameCount;
    recorder.BeforePoll(input);
    recorder.OnCommand(engine::Input::Command::Shield, true);
    recorder.OnDeviceAxis("Horizontal", v += 0.001f);
    recorder.AfterPoll(input);
  }
  ReportAllocations(state, before, "allocs/frame");
}
BENCHMARK(BM_RecordFrame);

// The game's scene as a headless run sets it up: progress in memory, the house ads in lockstep.
void BuildGame(engine::Scene& scene, uint64_t seed) {
  scene.SetSettings(std::make_unique<engine::SettingsStore>(scene.log));
  PlayOptions().InstallAdNetwork(scene, seed);
  game::GameScene::Build(scene);
}

// The bot's game of `frames` frames, as the session recorder wrote it.
std::string RecordedGame(int64_t frames) {
  engine::Scene scene(7);
  BuildGame(scene, 7);
  Autoplay bot(scene);
  scene.System<engine::Input>().SetSource(&bot);
  SessionRecorder session(scene, 7, PlayOptions().ToJson());
  platform::HeadlessRunner(scene).Run(frames);
  return session.Finished("bench");
}

// Played back as fast as it goes, state checked as --verify does; the counter is game
// time over wall time. Setting up (parse, boot the scene) is counted too, as --replay pays it.
void BM_ReplayHeadless(benchmark::State& state) {
  const int64_t frames = state.range(0);
  const std::string text = RecordedGame(frames);
  for (auto _ : state) {
    engine::Recording recording;
    std::string error;
    if (!engine::Recording::Parse(text, recording, error)) state.SkipWithError(error.c_str());
    engine::Scene scene(recording.seed);
    BuildGame(scene, recording.seed);
    GameStateProbe probe(scene);
    engine::ReplayInput replay(scene.time, recording, &probe);
    scene.System<engine::Input>().SetSource(&replay);
    platform::HeadlessRunner runner(scene);
    runner.frameSeconds = [&replay](int64_t f) { return replay.FrameSeconds(f); };
    benchmark::DoNotOptimize(runner.Run(replay.endFrame()));
    replay.CheckEnd();
    if (replay.firstMismatch()) state.SkipWithError("the replay strayed from the recording");
  }
  state.counters["x real time"] =
      benchmark::Counter(static_cast<double>(frames) / GAME_FPS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReplayHeadless)->Arg(9000)->Arg(27000)->Unit(benchmark::kMillisecond);

// The same game played by the bot with nothing recorded: what a replay is measured against.
void BM_PlayHeadless(benchmark::State& state) {
  const int64_t frames = state.range(0);
  for (auto _ : state) {
    engine::Scene scene(7);
    BuildGame(scene, 7);
    Autoplay bot(scene);
    scene.System<engine::Input>().SetSource(&bot);
    benchmark::DoNotOptimize(platform::HeadlessRunner(scene).Run(frames));
  }
  state.counters["x real time"] =
      benchmark::Counter(static_cast<double>(frames) / GAME_FPS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PlayHeadless)->Arg(9000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
