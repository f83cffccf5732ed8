/*
 * Steps a VideoPlayer through a FrameLoop one frame at a time, with a recorder standing where a
 * real decoder would be. The recorder's journal lists the calls the player made, and setting its
 * failure text makes playback report an error on the next frame. The test needs no server, because
 * the clip is put into the cache by hand before Play.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/io/VideoBackend.h"
#include "engine/io/VideoPlayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameLoop.h"

namespace {

namespace fs = std::filesystem;
using engine::VideoPlayer;

// A clip already in the cache plays from the file, with no download; one found broken
// only while playing is dropped, so the next play fetches it again.
TEST(VideoPlayer, ACachedClipFoundBrokenWhilePlayingIsDroppedFromTheCache) {
  // The process id keeps test runs going on at the same time out of each other's cache.
  const fs::path dir = fs::temp_directory_path() / ("bulwark-player-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Scene scene;
  auto& video = scene.System<engine::VideoService>();
  video.cacheDir = dir.string();
  engine::FrameLoop loop(scene);
  auto* player = scene.CreateObject("panel")->AddComponent<VideoPlayer>();
  player->url = "https://127.0.0.1/clips/a.webm";
  const std::string cached = player->CachePath(player->url);
  // The file must lie exactly where CachePath puts this address, or the player would not find it
  // as cached.
  std::ofstream(cached) << "looks like a clip until it is decoded";

  player->Play();
  loop.Frame(1.0f / 30);
  ASSERT_EQ(player->state(), VideoPlayer::State::Playing);
  EXPECT_EQ(video.recorder()->journal, (std::vector<std::string>{"play " + cached}));
  EXPECT_TRUE(fs::exists(cached));

  // Set between two frames, so the player is already Playing when the error reaches it.
  video.recorder()->failure = "unrecognized file format";
  loop.Frame(1.0f / 30);
  EXPECT_EQ(player->state(), VideoPlayer::State::Failed);
  EXPECT_EQ(player->error(), "unrecognized file format");
  EXPECT_EQ(video.recorder()->journal.back(), "stop");
  EXPECT_FALSE(fs::exists(cached));
  fs::remove_all(dir);
}

}  // namespace
