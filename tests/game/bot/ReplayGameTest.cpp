#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/BugReport.h"
#include "app/CrashHandler.h"
#include "app/LogTail.h"
#include "app/PlayOptions.h"
#include "app/ReplayCommand.h"
#include "app/RunReport.h"
#include "app/SessionRecorder.h"
#include "engine/io/SettingsStore.h"
#include "engine/replay/Recording.h"
#include "engine/replay/RecordingCheck.h"
#include "engine/replay/RecordingFile.h"
#include "game/GameScene.h"
#include "game/content/ContentLibrary.h"
#include "game/core/BuiltinContent.h"
#include "tests/game/support/BootedGame.h"

using testing_support::BootedGame;
using testing_support::TempSettings;

namespace {

// The test scene's ad network, as a recording carries it: nothing ever fills.
std::string TestPlayOptions() {
  PlayOptions play;
  play.house.fillRate = 0;
  return play.ToJson();
}

std::string Dir(const TempSettings& t) { return std::filesystem::path(t.path()).parent_path().string(); }

// The frame lengths of a window that cannot keep an even pace: 23 to 43 ms.
float WindowFrameSeconds(int64_t frame) { return (23.0f + static_cast<float>((frame * 7919) % 21)) / 1000.0f; }

// The bot plays `frames` frames as in a window, from saved progress, and the recording is
// saved to `path`. Returns the run report at the end.
nlohmann::json RecordWindowLikeGame(const TempSettings& settings, const std::string& path, int frames) {
  {
    engine::Log log;
    engine::SettingsStore saved(log, settings.path());
    saved.SetInt("coin", 120);
    saved.SetInt("alrFirst", 1);
  }
  BootedGame game(settings.path(), 9);
  Autoplay bot(game.scene);
  game.input->SetSource(&bot);
  SessionRecorder session(game.scene, 9, TestPlayOptions());
  for (int i = 0; i < frames; ++i) {
    if (i == 500) game.input->screenSize = {720, 1280};  // the window is resized
    game.loop.Frame(WindowFrameSeconds(game.frame() + 1));
  }
  std::string error;
  EXPECT_TRUE(session.Save(path, "exit", error)) << error;
  return nlohmann::json::parse(RunReport::Build(game.scene, frames));
}

ReplayCommand::Options Headless(const std::string& path, const std::string& report = "") {
  ReplayCommand::Options o;
  o.path = path;
  o.verify = true;
  o.report = report;
  return o;
}

nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// A game recorded at a window's uneven pace, resized midway, from saved progress, replays
// headless to the same end: every state sample matches and the end report is the same.
TEST(ReplayGame, AWindowRecordingReplaysHeadlessToTheSameEnd) {
  TempSettings dir;
  const std::string path = Dir(dir) + "/game.bwr", report = Dir(dir) + "/replayed.json";
  const nlohmann::json recorded = RecordWindowLikeGame(dir, path, 3000);
  EXPECT_GT(recorded["stage"].get<int>(), 1) << "the bot should get somewhere in 100 s";

  testing::internal::CaptureStdout();
  EXPECT_EQ(ReplayCommand::Run(Headless(path, report)), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("replayed 3000 of 3000 frames; 10 state checks compared"), std::string::npos) << out;
  EXPECT_NE(out.find("the replay matches the recording"), std::string::npos) << out;
  EXPECT_EQ(ReadJson(report), recorded);
}

// A game played with the keyboard alone (menu focus, the shield key, the turn keys) is
// in the recording and replays to the same end.
TEST(ReplayGame, AKeyboardOnlyGameReplaysToTheSameEnd) {
  TempSettings dir;
  const std::string path = Dir(dir) + "/keys.bwr", report = Dir(dir) + "/replayed.json";
  {
    engine::Log log;
    engine::SettingsStore saved(log, dir.path());
    saved.SetInt("alrFirst", 1);  // no tutorial: it waits for a tap
  }
  using C = engine::Input::Command;
  BootedGame game(dir.path(), 5);
  SessionRecorder session(game.scene, 5, TestPlayOptions());
  // The first Submit shows the focus ring on the start button, the second presses it.
  game.script.CommandDown(300, C::Submit);
  game.script.CommandUp(301, C::Submit);
  game.script.CommandDown(310, C::Submit);
  game.script.CommandUp(311, C::Submit);
  for (int64_t at = 420; at < 1800; at += 45) {
    game.script.CommandDown(at, C::Shield);
    game.script.Turn(at + 2, ((at / 45) % 2) ? 1.0f : -1.0f);
    game.script.Turn(at + 12, 0.0f);
    game.script.CommandUp(at + 25, C::Shield);
  }
  game.Frames(1800);
  std::string error;
  ASSERT_TRUE(session.Save(path, "exit", error)) << error;
  const nlohmann::json recorded = nlohmann::json::parse(RunReport::Build(game.scene, 1800));
  EXPECT_GT(recorded["score"].get<double>(), 0) << "the keys started a game";

  std::string text;
  ASSERT_TRUE(engine::RecordingFile::Read(path, text, error)) << error;
  for (const char* line : {"300 press submit", "311 release submit", "420 press shield", "422 turn 1", "432 turn 0"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  testing::internal::CaptureStdout();
  EXPECT_EQ(ReplayCommand::Run(Headless(path, report)), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("the replay matches the recording"), std::string::npos) << out;
  EXPECT_EQ(ReadJson(report), recorded);
}

// A bug report carries the game's own settings only: a row another program keeps in the
// settings file stays out of it, and every key the game writes while played is one it owns.
TEST(ReplayGame, ABugReportCarriesOnlyTheGamesOwnSettings) {
  TempSettings dir;
  {
    engine::Log log;
    engine::SettingsStore saved(log, dir.path());
    saved.SetString("OtherProgramToken", "s3cret");
    saved.SetInt("coin", 120);
  }
  BootedGame game(dir.path(), 3);
  Autoplay bot(game.scene);
  game.input->SetSource(&bot);
  SessionRecorder session(game.scene, 3, TestPlayOptions());
  game.Frames(2000);
  LogTail tail;
  engine::Recording recording;
  std::string error;
  ASSERT_TRUE(engine::Recording::Parse(BugReport::Compose(session, "machine test\n", tail), recording, error)) << error;
  const nlohmann::json settings = nlohmann::json::parse(recording.settings);
  EXPECT_FALSE(settings.contains("OtherProgramToken")) << recording.settings;
  EXPECT_EQ(settings.value("coin", 0), 120) << recording.settings;

  const std::vector<std::string> owned = game::GameScene::OwnedSettingsKeys();
  for (const auto& [key, value] : game.scene.settings().values())
    if (key != "OtherProgramToken") {
      EXPECT_NE(std::find(owned.begin(), owned.end(), key), owned.end()) << key << " is written but not owned";
    }
}

// F9 tells the player where the report went, on screen and in the log, or why it did not.
TEST(ReplayGame, ABugReportSaysWhereItWent) {
  TempSettings dir;
  BootedGame game(dir.path());
  ASSERT_TRUE(game.Boot());
  game.scene.log.StartCapture();
  SessionRecorder session(game.scene, 5, TestPlayOptions());
  LogTail tail;
  const std::string path = Dir(dir) + "/report.txt";
  ASSERT_TRUE(BugReport::SaveNow(path, session, "machine test\n", tail, game.scene));
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(game.scene.app.note(), "Bug report saved to " + path);
  EXPECT_TRUE(game.scene.log.Contains("bug report: wrote " + path)) << "in the log file, not only on stderr";

  const std::string nowhere = Dir(dir) + "/no-such-folder/report.txt";
  EXPECT_FALSE(BugReport::SaveNow(nowhere, session, "machine test\n", tail, game.scene));
  EXPECT_EQ(game.scene.app.note().rfind("Bug report failed: ", 0), 0u) << game.scene.app.note();
}

// What can go wrong with a recording is said plainly, and only a clean file of this build
// passes --verify; damaged files are refused without a crash.
TEST(ReplayGame, ChangedOrDamagedRecordingsAreSaidPlainly) {
  TempSettings dir;
  const std::string path = Dir(dir) + "/game.bwr";
  RecordWindowLikeGame(dir, path, 700);
  std::string text, error;
  ASSERT_TRUE(engine::RecordingFile::Read(path, text, error)) << error;
  auto variant = [&](const std::string& name, const std::string& body, bool compress) {
    const std::string p = Dir(dir) + "/" + name;
    EXPECT_TRUE(engine::RecordingFile::Write(p, body, compress, error)) << error;
    return p;
  };
  std::string otherBuild = text;
  otherBuild.replace(otherBuild.find("build ") + 6, 5, "9.9.9");
  std::string resealed = otherBuild.substr(0, otherBuild.find("\ncheck ") + 1);
  engine::RecordingCheck seal;
  seal.Add(resealed);
  resealed += seal.Line();
  // Fooling --verify: every state deleted, the later states deleted and the input after
  // them changed, the header's seed or build left out, or the file called a script.
  auto without = [](std::string from, const std::string& what) {
    for (size_t at; (at = from.find(what)) != std::string::npos;) from.erase(at + 1, from.find('\n', at + 1) - at);
    return from;
  };
  std::string noStates;
  for (size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (line.find(" state ") == std::string::npos) noStates += line + "\n";
  }
  std::string lateChanged = noStates;
  lateChanged.replace(lateChanged.rfind(" up "), 4, " down ");
  std::string script = without(text, "\ncheck ");
  script.replace(0, engine::Recording::kMagic.size(), engine::Recording::kScriptMagic);
  std::string gz;
  ASSERT_TRUE(engine::RecordingFile::Write(Dir(dir) + "/raw.gz", text, true, error));
  {
    std::ifstream in(Dir(dir) + "/raw.gz", std::ios::binary);
    gz.assign(std::istreambuf_iterator<char>(in), {});
  }
  struct Case {
    std::string name;
    ReplayCommand::Options options;
    int status;
    std::string says;  // on stdout or stderr
  };
  Case seed{"changed seed", Headless(path), 1, "replaying with seed 10, but"};
  seed.options.seed = 10;
  const Case cases[] = {
      seed,
      {"changed build", Headless(variant("build.bwr", otherBuild, true)), 2, "was changed after it was written"},
      {"other build", Headless(variant("other.bwr", resealed, true)), 1, "was recorded by build 9.9.9"},
      {"no states", Headless(variant("nostates.bwr", noStates, true)), 2, "was changed after it was written"},
      {"later input changed", Headless(variant("late.bwr", lateChanged, true)), 2, "was changed after it was written"},
      {"no seed", Headless(variant("noseed.bwr", without(text, "\nseed "), true)), 2, "no 'seed' line"},
      {"no build", Headless(variant("nobuild.bwr", without(text, "\nbuild "), true)), 2, "no 'build' line"},
      {"no check", Headless(variant("nocheck.bwr", without(text, "\ncheck "), true)), 2, "it has no check line"},
      {"called a script", Headless(variant("script.bwr", script, true)), 1, "is an input script"},
      {"cut short", Headless(variant("cut.bwr", text.substr(0, text.size() / 2), true)), 2, "cut short"},
      {"corrupt", Headless(variant("corrupt.bwr", gz.substr(0, 20) + std::string(40, 'x') + gz.substr(60), false)), 2,
       "damaged"},
      {"not a recording", Headless(variant("other.txt", "hello\n", false)), 2, "not a Bulwark recording"},
      {"missing", Headless(Dir(dir) + "/none.bwr"), 2, "cannot open"},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReplayCommand::Run(c.options), c.status) << c.name;
    const std::string said = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << c.name << ": " << said;
  }
  // The changed seed is also caught by the state samples, at the first one.
  testing::internal::CaptureStdout();
  ReplayCommand::Run(seed.options);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("the state after frame 300 differs from the recording"), std::string::npos) << out;
}

// A fatal signal in a child process leaves a bug report that replays up to the crash.
TEST(ReplayGame, AFatalSignalLeavesABugReportThatReplays) {
  TempSettings dir;
  const std::string report = Dir(dir) + "/" + CrashHandler::kFileName;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    BootedGame game("", 4);  // settings in memory: no SQLite connection crosses the fork
    LogTail tail;
    tail.Install(game.scene.log);
    Autoplay bot(game.scene);
    game.input->SetSource(&bot);
    SessionRecorder session(game.scene, 4, TestPlayOptions());
    CrashHandler::Install(report, session.recorder(), tail, BugReport::Machine("backend: test"));
    game.scene.log.Error("about to fall over");
    game.Frames(650);
    std::raise(SIGSEGV);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child dies of the signal it got";
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  engine::Recording crashed;
  std::string error;
  ASSERT_TRUE(ReplayCommand::Load(report, crashed, error)) << error;
  EXPECT_EQ(crashed.endFrame, 650);
  EXPECT_EQ(crashed.endReason, "crash: signal " + std::to_string(SIGSEGV));
  EXPECT_EQ(crashed.checks.size(), 2u);
  bool machine = false, log = false;
  for (const std::string& note : crashed.notes) {
    machine = machine || note == "machine backend: test";
    log = log || note == "log about to fall over";
  }
  EXPECT_TRUE(machine && log);

  testing::internal::CaptureStdout();
  EXPECT_EQ(ReplayCommand::Run(Headless(report)), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("replayed 650 of 650 frames; 2 state checks compared"), std::string::npos) << out;

  // The next launch finds it and moves it aside, once.
  const std::string seen = CrashHandler::TakeLeftReport(Dir(dir));
  EXPECT_EQ(seen, Dir(dir) + "/" + CrashHandler::kSeenName);
  EXPECT_TRUE(std::filesystem::exists(seen));
  EXPECT_EQ(CrashHandler::TakeLeftReport(Dir(dir)), "");
}

// The hand-written scripts in docs/scripts reach the screens they are named after.
TEST(ReplayGame, InputScriptsReachTheirScreens) {
  TempSettings dir;
  const struct {
    const char* script;
    std::vector<std::string> screens;
  } cases[] = {
      {"pause.txt", {"InGame", "PauseScreen"}},
      {"upgrade.txt", {"Upgrade"}},
      {"revive.txt", {"InGame", "RewardedAds"}},
      {"result.txt", {"ResultScreen"}},
  };
  for (const auto& c : cases) {
    const std::string report = Dir(dir) + "/" + c.script + ".json";
    testing::internal::CaptureStdout();
    ReplayCommand::Options play = Headless(std::string(BULWARK_SOURCE_DIR) + "/docs/scripts/" + c.script, report);
    play.verify = false;
    EXPECT_EQ(ReplayCommand::Run(play), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ReadJson(report)["screens"].get<std::vector<std::string>>(), c.screens) << c.script;
  }
}

// A game played with other content files replays the same only with them: the recording
// carries each file's fingerprint, and a replay reading another copy names the file and
// does not pass as the same.
TEST(ReplayGame, ARecordingKnowsTheContentFilesItWasPlayedWith) {
  TempSettings dir;
  const std::filesystem::path folder = std::filesystem::path(Dir(dir)) / "content";
  std::filesystem::create_directories(folder);
  std::string stages(game::BuiltinContent("stages.json"));
  const size_t at = stages.find("\"s1\": 6");
  ASSERT_NE(at, std::string::npos);
  std::ofstream(folder / "stages.json") << stages.replace(at, 7, "\"s1\": 2");

  const std::string path = Dir(dir) + "/tuned.gz";
  {
    BootedGame game(dir.path(), 9, false,
                    [&](engine::Scene& scene) { scene.System<game::ContentLibrary>().SetSearchDirs({folder}); });
    Autoplay bot(game.scene);
    game.input->SetSource(&bot);
    PlayOptions play;
    play.house.fillRate = 0;
    play.content = game.scene.System<game::ContentLibrary>().fingerprints();
    ASSERT_EQ(play.content.count("stages.json"), 1u);
    SessionRecorder session(game.scene, 9, play.ToJson());
    game.Frames(900);
    std::string error;
    ASSERT_TRUE(session.Save(path, "exit", error)) << error;
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(ReplayCommand::Run(Headless(path)), 1) << "the installed stage table is not the one it was played with";
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("was recorded with another stages.json than this replay reads"), std::string::npos) << said;
  EXPECT_EQ(said.find("upgrades.json"), std::string::npos) << "the files that are the same are not named: " << said;

  ReplayCommand::Options same = Headless(path);
  same.content = folder.string();
  EXPECT_EQ(ReplayCommand::Run(same), 0);
}

}  // namespace
