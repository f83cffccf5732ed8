/*
 * Takes player input through a round trip: a script drives the input layer, a recorder writes what
 * it hears as text, the parser reads that text back, and a replay feeds parsed events into a fresh
 * scene. State samples from a probe travel along, so a replay that strays can be named by frame.
 * The remaining tests cover refusal of bad text, the header and check line that format 2 requires,
 * and the file layer with and without compression. Nearly all expectations are tied to exact frame
 * numbers, which start at 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Input.h"
#include "engine/replay/Recorder.h"
#include "engine/replay/Recording.h"
#include "engine/replay/RecordingCheck.h"
#include "engine/replay/RecordingFile.h"
#include "engine/replay/ReplayInput.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Recording;
using engine::RecordingCheck;

// A probe over one number the test moves by hand.
struct CounterProbe : engine::StateProbe {
  // Must not be negative, since Sample converts it to an unsigned integer.
  double value = 0;
  // Reports the same value in both forms a sample can hold: a number, which a mismatch can print,
  // and a digest, which can only be said to differ. A value of 3 gives the digest 93, written as
  // #5d in the replay test below.
  void Sample(engine::StateSample& out) override {
    out.AddNumber("value", value);
    out.AddDigest("where", static_cast<uint64_t>(value) * 31);
  }
};

// The process id keeps test processes running at the same time from overwriting each other's
// files.
std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("bulwark-rec-" + std::to_string(::getpid()) + "-" + name);
}

// Everything the recorder hears comes back out of the parser in order, on its frame,
// including real frame lengths that change from frame to frame as in a window.
TEST(Recording, WhatIsRecordedParsesBackFrameForFrame) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  CounterProbe probe;
  engine::Recorder recorder(scene.time, &probe, 64);  // tiny, so it must grow
  recorder.Begin("test-build", 42, R"({"coin":7})");
  engine::Input& input = scene.System<engine::Input>();
  // The recorder listens to the input layer while the script is its source, so events pass through
  // the real input path before they are written.
  input.SetListener(&recorder);
  engine::ScriptedInput script(scene.time);
  script.PointerDown(2, {10.5f, 20.25f});
  script.PointerMove(2, {11, 21});
  script.PointerUp(3, {12, 22});
  script.Back(3);
  script.Axis(4, "Horizontal", -0.5f);
  script.Add({5, engine::ScriptedInput::Kind::Background, {}, {}, 0});
  script.Add({6, engine::ScriptedInput::Kind::Foreground, {}, {}, 0});
  script.CommandDown(7, engine::Input::Command::Shield);
  script.Turn(7, -1);
  script.Add({8, engine::ScriptedInput::Kind::KeyName, {}, "Left Shift", 0});
  script.Add({8, engine::ScriptedInput::Kind::PadButtonName, {}, "leftshoulder", 0});
  script.Add({9, engine::ScriptedInput::Kind::CentreAim, {}, {}, 0});
  script.CommandUp(9, engine::Input::Command::Shield);
  input.SetSource(&script);
  // Runs past frame 300 so that one periodic sample is taken, and stops at 305 so that the closing
  // sample falls on a different frame.
  for (int i = 1; i <= 305; ++i) {
    // Set before frame 4 runs, so the size change is recorded for frame 4.
    if (i == 4) input.screenSize = {1080, 1920};
    // Must leave no event behind: the expected list holds a CentreAim on frame 9, from the script,
    // and none on frame 10.
    if (i == 10) input.CentreAim();  // the game's own call, not the player's
    loop.Frame(i < 3 ? 0.04f : 1.0f / 30);
    // Changed after the frame has run. The sample labelled 300 must read 300, so it has to be
    // taken once frame 300 is over, not during it.
    probe.value = i;
  }
  Recording parsed;
  std::string error;
  ASSERT_TRUE(Recording::Parse(recorder.Finished("exit"), parsed, error)) << error;
  EXPECT_EQ(parsed.build, "test-build");
  EXPECT_EQ(parsed.seed, 42u);
  EXPECT_EQ(parsed.settings, R"({"coin":7})");
  EXPECT_EQ(parsed.endFrame, 305);
  EXPECT_EQ(parsed.endReason, "exit");
  using K = Recording::Kind;
  // The thirteen scripted events in the order they were added; events that share a frame must keep
  // that order too.
  const std::vector<std::pair<int64_t, K>> want = {
      {2, K::PointerDown},   {2, K::PointerMove}, {3, K::PointerUp},   {3, K::Back}, {4, K::Axis},
      {5, K::Background},    {6, K::Foreground},  {7, K::CommandDown}, {7, K::Turn}, {8, K::KeyName},
      {8, K::PadButtonName}, {9, K::CentreAim},   {9, K::CommandUp}};
  // Stops here on a wrong count, because the checks below index into the events.
  ASSERT_EQ(parsed.events.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(parsed.events[i].frame, want[i].first) << i;
    EXPECT_EQ(parsed.events[i].kind, want[i].second) << i;
  }
  EXPECT_EQ(parsed.events[0].value, glm::vec2(10.5f, 20.25f));
  // Axis, key and pad button names share one table, and an event holds its index there.
  // "Horizontal" is the first name used, so it gets entry 0.
  EXPECT_EQ(parsed.axisNames.at(0), "Horizontal");
  EXPECT_EQ(parsed.events[4].value.x, -0.5f);
  EXPECT_EQ(parsed.events[7].command, engine::Input::Command::Shield);
  EXPECT_EQ(parsed.events[8].value.x, -1.0f);
  EXPECT_EQ(parsed.axisNames.at(static_cast<size_t>(parsed.events[9].axis)), "Left Shift");
  EXPECT_EQ(parsed.axisNames.at(static_cast<size_t>(parsed.events[10].axis)), "leftshoulder");
  ASSERT_EQ(parsed.sizes.size(), 1u);
  EXPECT_EQ(parsed.sizes[0].frame, 4);
  EXPECT_EQ(parsed.sizes[0].pixels, glm::vec2(1080, 1920));
  // 0.04 s, then 1/30 s from frame 3: only the changes are written.
  ASSERT_EQ(parsed.frameTimes.size(), 2u);
  EXPECT_EQ(parsed.frameTimes[0].frame, 1);
  EXPECT_EQ(parsed.frameTimes[0].seconds, 0.04f);
  EXPECT_EQ(parsed.frameTimes[1].frame, 3);
  EXPECT_EQ(parsed.frameTimes[1].seconds, 1.0f / 30);
  // The state after frame 300, and at the end.
  ASSERT_EQ(parsed.checks.size(), 2u);
  EXPECT_EQ(parsed.checks[0].frame, 300);
  EXPECT_EQ(parsed.checks[0].state.fields[0].number, 300);
  EXPECT_EQ(parsed.checks[1].frame, 305);
  // Locals are destroyed in reverse order, so the recorder goes before the scene; detaching it
  // first leaves the input layer no pointer to it.
  input.SetListener(nullptr);
}

// Played back, the events reach the input layer on their frames, and a state that
// strays from the recording is named with the frame it was sampled after.
TEST(Recording, ReplayFeedsTheEventsAndNamesTheFirstDifference) {
  // Written by hand in format 1, which needs neither header lines nor a check line. The digests
  // fit the probe: 3 * 31 = 93 = 0x5d and 5 * 31 = 155 = 0x9b.
  const std::string text =
      "bulwark-recording 1\n"
      "2 size 100 200\n"
      "2 down 5 6\n"
      "3 dt 0.05\n"
      "4 up 7 8\n"
      "4 state value=3 where=#5d\n"
      "6 state value=5 where=#9b\n"
      "6 end\n";
  Recording recording;
  std::string error;
  ASSERT_TRUE(Recording::Parse(text, recording, error)) << error;
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  CounterProbe probe;
  engine::ReplayInput replay(scene.time, recording, &probe);
  engine::Input& input = scene.System<engine::Input>();
  input.SetSource(&replay);
  std::vector<float> lengths;
  for (int64_t f = 1; !replay.finished(); ++f) {
    // Asked for before the frame runs, since the answer is that frame's length. Without a `dt`
    // line it is 1/30 s; the one on frame 3 holds from there to the end.
    lengths.push_back(replay.FrameSeconds(f));
    loop.Frame(lengths.back());
    if (f == 2) {
      EXPECT_TRUE(input.GetPointerDown());
      EXPECT_EQ(input.screenSize, glm::vec2(100, 200));
    }
    if (f == 4) {
      EXPECT_TRUE(input.GetPointerUp());
    }
    // After frame 4 the value is 3, as recorded. After frame 6 it is 4 where the recording has 5,
    // so only the last sample differs.
    probe.value = f == 6 ? 4 : static_cast<double>(f - 1);  // strays after the last frame
  }
  // The value for frame 6 is set after that frame has run and no further frame follows, so the
  // last sample needs this call to be compared.
  replay.CheckEnd();
  EXPECT_EQ(lengths, (std::vector<float>{1.0f / 30, 1.0f / 30, 0.05f, 0.05f, 0.05f, 0.05f}));
  EXPECT_EQ(replay.checksCompared(), 2);
  ASSERT_TRUE(replay.firstMismatch().has_value());
  EXPECT_EQ(replay.firstMismatch()->frame, 6);
  // The number is shown as recorded -> replayed, while the digest is only named.
  EXPECT_EQ(replay.firstMismatch()->what, "value 5 -> 4, where differ");
}

// Damaged or foreign text is refused with a reason and the line it is on; nothing throws.
TEST(Recording, BadTextIsRefusedWithTheLineAndWhy) {
  const std::string head = "bulwark-recording 1\n";
  // Each case pairs a text with a part of the message it must cause. The binary case passes its
  // length, 14, because a string built from a bare literal would end at the embedded zero byte.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "the file is empty"},
      {"hello\n", "line 1: not a Bulwark recording"},
      {"bulwark-recording 3\n1 end\n", "line 1: made by a newer version"},
      {head + "1 down 5 6\n", "cut short: it has no end line (written until frame 1)"},
      {head + "1 down 5 6\n348 do", "cut short"},  // cut in the middle of a line
      {head + "1 down 5 6\n3", "cut short"},
      {head + "1 down 5\n1 end\n", "line 2: expected two numbers"},
      {head + "1 jump\n1 end\n", "line 2: unknown event 'jump'"},
      {head + "5 back\n4 back\n5 end\n", "line 3: frame 4 comes after frame 5"},
      {head + "0 back\n1 end\n", "line 2: frames count from 1"},
      {head + "1 back\nseed 3\n1 end\n", "line 3: 'seed' must come before the first event"},
      {head + "seed x\n1 end\n", "line 2: the seed is not a whole number"},
      {head + "settings [1]\n1 end\n", "line 2: the settings are not a JSON object"},
      {head + "1 state score=abc\n1 end\n", "line 2: 'score' is not a number"},
      {head + "1 state where=#xyz\n1 end\n", "line 2: a digest is # and hex digits"},
      {head + "1 dt -1\n1 end\n", "line 2: expected a frame length"},
      {head + "1 size 0 10\n1 end\n", "line 2: a screen size must be positive"},
      {head + "1 end\n2 back\n", "line 3: input after the end line"},
      {head + "1 press jump\n1 end\n", "line 2: expected a command"},
      {head + "1 release\n1 end\n", "line 2: expected a command"},
      {head + "1 turn 2\n1 end\n", "line 2: expected a turn from -1 to 1"},
      {head + "1 key\n1 end\n", "line 2: expected a key or button name"},
      {head + std::string("1 ba\0ck\n1 end\n", 14), "binary data"},
  };
  for (const auto& c : cases) {
    Recording out;
    std::string error;
    EXPECT_FALSE(Recording::Parse(c.text, out, error)) << c.text;
    // Searches for a part of the message, so the wording around it may change.
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nfor: " << c.text;
  }
  // Comments, blank lines, CRLF and notes after the end are fine; defaults fill the rest.
  Recording ok;
  std::string error;
  // Here the two notes stand before the end line, and the end line itself has no newline; both are
  // accepted. With no `seed` or `settings` line, the defaults 1 and {} apply.
  ASSERT_TRUE(Recording::Parse(head + "# a script\r\n\n3 back\nlog before\nmachine x\n9 end", ok, error)) << error;
  EXPECT_EQ(ok.seed, 1u);
  EXPECT_EQ(ok.settings, "{}");
  EXPECT_EQ(ok.endFrame, 9);
  EXPECT_EQ(ok.notes.size(), 2u);
}

// A recording the game wrote is held to its header and its seal: the check line counts
// its samples and covers every byte before it.
TEST(Recording, ARecordingIsRefusedUnlessItsHeaderAndSealHold) {
  const std::string header = "bulwark-recording 2\nbuild b1\nseed 7\nsettings {}\noptions {}\n";
  const std::string body = header + "2 down 5 6\n300 state value=3\n301 up 5 6\n600 state value=4\n600 end exit\n";
  // Appends the check line that belongs to the given text. The cases below use it to build texts
  // whose seal is right, so that another rule has to refuse them.
  const auto seal = [](const std::string& text) {
    RecordingCheck check;
    check.Add(text);
    return text + check.Line();
  };
  Recording ok;
  std::string error;
  ASSERT_TRUE(Recording::Parse(seal(body) + "machine x\nlog y\n", ok, error)) << error;
  // Format 2 with a valid seal is not taken for a script.
  EXPECT_FALSE(ok.script);
  EXPECT_EQ(ok.seed, 7u);
  EXPECT_EQ(ok.checks.size(), 2u);
  EXPECT_EQ(ok.notes.size(), 2u);
  // Two `state` lines in the body give a count of 2; the digest follows these eight characters.
  EXPECT_EQ(seal(body).substr(body.size(), 8), "check 2 ");

  // Swaps one digit, so length and sample count stay the same and only the digest can reveal it.
  std::string edited = seal(body);
  edited.replace(edited.find("301 up 5"), 8, "301 up 9");
  // Removes the second sample but keeps the old check line, which still counts two.
  const std::string dropped = seal(body).erase(body.find("600 state"), std::string("600 state value=4\n").size());
  const struct {
    const char* name;
    std::string text;
    std::string error;
  } cases[] = {
      {"an input changed", edited, "was changed after it was written"},
      {"a sample dropped, the seal kept", dropped, "was changed"},
      {"the count wrong", body + "check 1 " + seal(body).substr(body.size() + 8), "was changed"},
      {"no seal", body, "it has no check line"},
      {"no seed", seal("bulwark-recording 2\nbuild b\nsettings {}\noptions {}\n1 end\n"), "no 'seed' line"},
      {"no options", seal("bulwark-recording 2\nbuild b\nseed 1\nsettings {}\n1 end\n"), "no 'options' line"},
      {"a header line twice", seal(header + "seed 8\n1 end\n"), "line 6: a header line is given twice"},
      {"input after the seal", seal(body) + "601 back\n", "only notes may follow the check line"},
      {"the seal before the end", header + "1 back\ncheck 0 0\n1 end\n", "the check line comes after the end line"},
      {"a seal that is not one", body + "check x y\n", "expected 'check <samples> <digest>'"},
  };
  for (const auto& c : cases) {
    Recording out;
    EXPECT_FALSE(Recording::Parse(c.text, out, error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

// Files: compressed on the way out, either kind on the way in; a damaged or cut
// compressed file is an error, never a crash or a silent half.
TEST(RecordingFile, CompressedAndPlainReadBackAndDamageIsReported) {
  // The long run of # is a comment to the parser and packs well, which makes the size limit below
  // easy to meet: 5027 bytes of text must come to less than 502.
  const std::string text = "bulwark-recording 1\n" + std::string(5000, '#') + "\n1 end\n";
  const auto packed = TempFile("packed"), plain = TempFile("plain");
  std::string error, back;
  ASSERT_TRUE(engine::RecordingFile::Write(packed.string(), text, true, error)) << error;
  ASSERT_TRUE(engine::RecordingFile::Write(plain.string(), text, false, error)) << error;
  EXPECT_LT(std::filesystem::file_size(packed), text.size() / 10);
  ASSERT_TRUE(engine::RecordingFile::Read(packed.string(), back, error)) << error;
  EXPECT_EQ(back, text);
  ASSERT_TRUE(engine::RecordingFile::Read(plain.string(), back, error)) << error;
  EXPECT_EQ(back, text);

  // Cuts off the last six bytes. Read must report this even though most of the packed data is
  // still there.
  std::filesystem::resize_file(packed, std::filesystem::file_size(packed) - 6);
  EXPECT_FALSE(engine::RecordingFile::Read(packed.string(), back, error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  {
    // Opened for reading and writing, because opening for writing alone would empty the file. The
    // block closes the stream, so the bytes are on disk before Read opens the file.
    std::fstream f(packed, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(12);
    f.write("\xff\xff\xff\xff\xff\xff", 6);
  }
  EXPECT_FALSE(engine::RecordingFile::Read(packed.string(), back, error));
  EXPECT_NE(error.find("damaged"), std::string::npos) << error;
  EXPECT_FALSE(engine::RecordingFile::Read(TempFile("missing").string(), back, error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  // The directory does not exist, so Write has to return false.
  EXPECT_FALSE(engine::RecordingFile::Write("/nonexistent-dir/x.bwr", text, true, error));
  std::filesystem::remove(packed);
  std::filesystem::remove(plain);
}

}  // namespace
