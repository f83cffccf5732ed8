// The promotion panel's clip played for real: through libmpv into the UI pass, in a
// window under Xvfb. The clip is made here by ffmpeg, top half green and bottom half
// magenta, so a picture drawn upside down or not at all is told apart from a right one.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/PromoPanel.h"
#include "game/services/CPVideo.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MpvVideoBackend.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRunner.h"
#include "tests/platform/PngPicture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kClipUrl = "https://127.0.0.1:1/promo.webm";

// Runs a program with its arguments as they are (no shell); its exit status, -1 when it
// cannot be started.
int RunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

using testpng::Near;
using testpng::Picture;
using testpng::Rgb;

class PromotionClip : public testing::Test {
protected:
  static constexpr Rgb kTop{48, 192, 80};
  static constexpr Rgb kBottom{200, 60, 160};

  static void SetUpTestSuite() {
    fs::create_directories(Dir());
    const std::string filter = "color=c=0x30C050:s=180x320:d=4,drawbox=x=0:y=160:w=180:h=160:color=0xC83CA0:t=fill";
    clipMade_ = RunProgram({"ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", filter, "-c:v",
                            "libvpx", "-b:v", "400k", "-pix_fmt", "yuv420p", (Dir() / "clip.webm").string()}) == 0;
  }
  static void TearDownTestSuite() { fs::remove_all(Dir()); }
  static fs::path Dir() { return fs::temp_directory_path() / ("bulwark-video-" + std::to_string(getpid())); }

  void SetUp() override {
    if (!clipMade_) GTEST_SKIP() << "ffmpeg could not make the test clip";
    scene_.log.StartCapture();
    scene_.System<engine::VideoService>().cacheDir = (Dir() / "cache").string();
    engine::SceneObject* canvas = scene_.CreateObject("canvas");
    canvas->Add<engine::Canvas>();
    video_ = &game::BuildPromoPanel(*canvas);
  }

  // Puts `file` where the panel's player keeps the clip of kClipUrl, so no fetch is needed.
  void CacheClip(const fs::path& file) {
    const fs::path cached = video_->videoPlayer->CachePath(kClipUrl);
    fs::create_directories(cached.parent_path());
    fs::copy_file(file, cached, fs::copy_options::overwrite_existing);
  }

  // Runs the scene in a window until `done` says so or 20 s pass; false when no window
  // opens here (the test then skips).
  bool RunUntil(const std::function<bool(platform::SdlRunner&)>& done) {
    platform::SdlRunner::Options options;
    options.fixedStep = true;
    options.window.width = 540;
    options.window.height = 960;
    platform::SdlRunner runner(scene_, options);
    std::string error;
    if (!runner.Open(error)) {
      skipReason_ = "no window here (" + error + "); run under xvfb-run";
      return false;
    }
    if (onOpen) onOpen(runner);
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    runner.onFrame = [&](const platform::SdlRunner::FrameTiming&) {
      if (done(runner) || Clock::now() > deadline) scene_.app.Quit();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the clip plays in real time
    };
    EXPECT_EQ(runner.Run(), 0);
    return true;
  }

  platform::MpvVideoBackend* Backend() {
    return dynamic_cast<platform::MpvVideoBackend*>(&scene_.System<engine::VideoService>().backend());
  }
  int LinesWith(const std::string& text) const {
    int n = 0;
    for (const auto& line : scene_.log.captured()) n += line.find(text) != std::string::npos;
    return n;
  }

  engine::Scene scene_;
  game::CPVideo* video_ = nullptr;
  std::function<void(platform::SdlRunner&)> onOpen;
  std::string skipReason_;
  static inline bool clipMade_ = false;
};

TEST_F(PromotionClip, PlaysIntoThePanelsPictureTheRightWayUp) {
  CacheClip(Dir() / "clip.webm");
  scene_.settings().SetInt("Music", 1);  // the game's sound is off: the clip plays silently
  onOpen = [&](platform::SdlRunner&) { video_->Play("Bulwark", kClipUrl, "https://example.org/"); };
  const std::string shot = (Dir() / "shot.png").string();
  bool shotTaken = false;
  const bool ran = RunUntil([&](platform::SdlRunner& runner) {
    auto* backend = Backend();
    if (!backend || backend->framesDrawn() < 3) return false;
    runner.renderer()->Render(scene_);
    std::string error;
    shotTaken = platform::WriteScreenshot(shot, runner.window().drawableSize(), error);
    EXPECT_TRUE(shotTaken) << error;
    return true;
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  ASSERT_TRUE(shotTaken) << "no clip frame was drawn within 20 s";
  EXPECT_EQ(video_->videoPlayer->state(), engine::VideoPlayer::State::Playing) << video_->videoPlayer->error();
  EXPECT_TRUE(video_->object().switchedOn());

  Picture picture(shot);
  ASSERT_TRUE(picture.loaded());
  const engine::SceneObject* pictureObject = video_->object().FindChild("Video");
  ASSERT_NE(pictureObject, nullptr);
  const engine::Rect rect = pictureObject->Find<engine::Image>()->screenRect();
  const float x = rect.center().x;
  // Colours pass through YUV and back: a few steps off either way.
  EXPECT_TRUE(Near(picture.At({x, rect.min.y + rect.height() * 0.75f}), kTop, 12)) << "the clip's top half";
  EXPECT_TRUE(Near(picture.At({x, rect.min.y + rect.height() * 0.25f}), kBottom, 12)) << "the clip's bottom half";
  EXPECT_EQ(LinesWith("clip"), 0);
}

// Before the clip's first frame the panel draws nothing: where it stands the screen is
// as it is beside it, never a white or black box with a title. With the first frame the
// panel shows.
TEST_F(PromotionClip, ThePanelDrawsNothingBeforeTheClipsFirstFrame) {
  CacheClip(Dir() / "clip.webm");
  onOpen = [&](platform::SdlRunner&) { video_->Play("Bulwark", kClipUrl, "https://example.org/"); };
  const std::string before = (Dir() / "before.png").string();
  const std::string after = (Dir() / "after.png").string();
  bool beforeTaken = false, afterTaken = false;
  const bool ran = RunUntil([&](platform::SdlRunner& runner) {
    std::string error;
    if (!beforeTaken && !video_->faceShown()) {
      runner.renderer()->Render(scene_);
      beforeTaken = platform::WriteScreenshot(before, runner.window().drawableSize(), error);
      EXPECT_TRUE(beforeTaken) << error;
    }
    auto* backend = Backend();
    if (!video_->faceShown() || !backend || backend->framesDrawn() < 3) return false;
    runner.renderer()->Render(scene_);
    afterTaken = platform::WriteScreenshot(after, runner.window().drawableSize(), error);
    EXPECT_TRUE(afterTaken) << error;
    return true;
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  ASSERT_TRUE(beforeTaken) << "the panel showed from the first frame on";
  ASSERT_TRUE(afterTaken) << "no clip frame was drawn within 20 s";

  const engine::Rect panel = video_->frame->screenRect();
  const engine::Rect picture = video_->picture->screenRect();
  const glm::vec2 outside{panel.min.x / 2, panel.center().y};                    // beside the panel
  const glm::vec2 onFrame{panel.center().x, (panel.min.y + picture.min.y) / 2};  // the frame, under the picture
  Picture shotBefore(before), shotAfter(after);
  ASSERT_TRUE(shotBefore.loaded() && shotAfter.loaded());
  for (const glm::vec2 at : {onFrame, picture.center()})
    EXPECT_TRUE(Near(shotBefore.At(at), shotBefore.At(outside), 2))
        << "drawn before the first frame at " << at.x << "," << at.y;
  EXPECT_FALSE(Near(shotAfter.At(onFrame), shotAfter.At(outside), 2)) << "the frame shows with the clip";
  EXPECT_TRUE(Near(shotAfter.At({picture.center().x, picture.min.y + picture.height() * 0.75f}), kTop, 12))
      << "and the clip in the picture";
}

// Silent while the game's sound is off, and following the sound switch while it plays.
TEST_F(PromotionClip, FollowsTheGamesSoundSwitch) {
  CacheClip(Dir() / "clip.webm");
  scene_.settings().SetInt("Music", 1);
  onOpen = [&](platform::SdlRunner&) { video_->Play("Bulwark", kClipUrl, "https://example.org/"); };
  bool mutedWhileOff = false, soundWhenOn = false;
  const bool ran = RunUntil([&](platform::SdlRunner&) {
    auto* backend = Backend();
    if (!backend || backend->framesDrawn() < 1) return false;
    if (!mutedWhileOff) {
      mutedWhileOff = backend->PlayerMuted();
      if (mutedWhileOff) scene_.settings().SetInt("Music", 0);  // the player switches the sound on
      return false;
    }
    soundWhenOn = !backend->PlayerMuted();
    return soundWhenOn;
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  EXPECT_TRUE(mutedWhileOff) << "the clip was not silent with the game's sound off";
  EXPECT_TRUE(soundWhenOn) << "the clip stayed silent after the sound was switched on";
}

TEST_F(PromotionClip, OneThatCannotBeOpenedStopsThePanelWithOneLogLine) {
  const fs::path junk = Dir() / "junk.webm";
  std::ofstream(junk) << "this is not a video, only words that look like one to nobody\n";
  CacheClip(junk);
  onOpen = [&](platform::SdlRunner&) { video_->Play("Bulwark", kClipUrl, "https://example.org/"); };
  int framesAfterStop = 0;
  const bool ran = RunUntil([&](platform::SdlRunner&) {
    // A few frames more, to see the line is not repeated.
    return !video_->object().switchedOn() && ++framesAfterStop > 10;
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  EXPECT_FALSE(video_->object().switchedOn()) << "the panel is still up after 20 s";
  EXPECT_EQ(LinesWith("cannot be played"), 1);
  EXPECT_EQ(LinesWith("clip"), 1);
  EXPECT_EQ(video_->videoPlayer->state(), engine::VideoPlayer::State::Stopped);
}

// A downloaded file is played as a clip and nothing else: a playlist naming a good clip
// is refused like any file that is not a video, so a list served as a clip opens nothing.
TEST_F(PromotionClip, APlaylistInTheCacheIsNotFollowed) {
  const fs::path list = Dir() / "list.webm";
  std::ofstream(list) << "#EXTM3U\n" << (Dir() / "clip.webm").string() << "\n";
  CacheClip(list);
  onOpen = [&](platform::SdlRunner&) { video_->Play("Bulwark", kClipUrl, "https://example.org/"); };
  const bool ran = RunUntil([&](platform::SdlRunner&) { return !video_->object().switchedOn(); });
  if (!ran) GTEST_SKIP() << skipReason_;
  EXPECT_FALSE(video_->object().switchedOn()) << "the clip the playlist names was played";
  EXPECT_EQ(LinesWith("cannot be played"), 1);
}

// A failure of a clip that was replaced before its events were read belongs to that
// clip, not to the one now playing.
TEST_F(PromotionClip, AFailureOfAReplacedClipIsNotReported) {
  const fs::path junk = Dir() / "junk2.webm";
  std::ofstream(junk) << "not a video either\n";
  std::string error;
  platform::MpvVideoBackend* backend = nullptr;
  onOpen = [&](platform::SdlRunner&) {
    backend = Backend();
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(backend->Open(junk.string(), true, error)) << error;
    std::this_thread::sleep_for(std::chrono::seconds(1));  // its failure waits, unread, in mpv's queue
    EXPECT_TRUE(backend->Open((Dir() / "clip.webm").string(), true, error)) << error;
  };
  std::string reported;
  int framesDrawn = 0;  // read here: the backend goes with the window when the run ends
  const bool ran = RunUntil([&](platform::SdlRunner&) {
    reported += backend->TakeError();
    backend->Refresh(90, 160);
    framesDrawn = backend->framesDrawn();
    return framesDrawn >= 3;
  });
  if (!ran) GTEST_SKIP() << skipReason_;
  EXPECT_GE(framesDrawn, 3) << "the second clip never played";
  EXPECT_EQ(reported, "");
}

}  // namespace
