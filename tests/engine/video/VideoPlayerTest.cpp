#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/LocalServer.h"

namespace {

namespace fs = std::filesystem;
using engine::VideoPlayer;

// A clip already in the cache plays from the file, with no download; one found broken
// only while playing is dropped, so the next play fetches it again.
TEST(VideoPlayer, ACachedClipFoundBrokenWhilePlayingIsDroppedFromTheCache) {
  const fs::path dir = fs::temp_directory_path() / ("bulwark-player-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  engine::Scene scene;
  auto& video = scene.System<engine::VideoService>();
  video.cacheDir = dir.string();
  engine::FrameLoop loop(scene);
  auto* player = scene.CreateObject("panel")->Add<VideoPlayer>();
  player->url = "https://127.0.0.1/clips/a.webm";
  const std::string cached = player->CachePath(player->url);
  std::ofstream(cached) << "looks like a clip until it is decoded";

  player->Play();
  loop.Frame(1.0f / 30);
  ASSERT_EQ(player->state(), VideoPlayer::State::Playing);
  EXPECT_EQ(video.recorder()->journal, (std::vector<std::string>{"play " + cached}));
  EXPECT_TRUE(fs::exists(cached));

  video.recorder()->failure = "unrecognized file format";
  loop.Frame(1.0f / 30);
  EXPECT_EQ(player->state(), VideoPlayer::State::Failed);
  EXPECT_EQ(player->error(), "unrecognized file format");
  EXPECT_EQ(video.recorder()->journal.back(), "stop");
  EXPECT_FALSE(fs::exists(cached));
  fs::remove_all(dir);
}

// A slow server and a panel shown again and again, each time for less than an answer takes:
// the clip asked for at the first showing still arrives, and plays at the showing it lands in.
TEST(VideoPlayer, AClipStillComingIsWaitedForAcrossShowings) {
  testing_support::LocalServer server;
  ASSERT_TRUE(server.started());
  server->SetDelay(400);
  testing_support::TempDir dir("player-slow");
  engine::Scene scene;
  scene.System<engine::HttpClient>().Configure(server.ClientSettings());
  auto& video = scene.System<engine::VideoService>();
  video.cacheDir = dir.str();
  engine::FrameLoop loop(scene);
  auto* player = scene.CreateObject("panel")->Add<VideoPlayer>();
  player->url = server.url("/media/menu.webm");

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  int showings = 0;
  while (player->state() != VideoPlayer::State::Playing && std::chrono::steady_clock::now() < deadline) {
    player->Play();  // a showing of 150 ms, then the panel is hidden
    ++showings;
    for (int i = 0; i < 15 && player->state() == VideoPlayer::State::Loading; ++i) {
      loop.Frame(1.0f / 30);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (player->state() != VideoPlayer::State::Playing) player->Stop();
  }
  ASSERT_EQ(player->state(), VideoPlayer::State::Playing) << player->error();
  EXPECT_LE(showings, 5);
  EXPECT_TRUE(fs::exists(player->CachePath(player->url)));

  // Hidden before it lands: the download still finishes into the cache for the next showing.
  player->Stop();
  player->url = server.url("/media/play.webm");
  player->Play();
  player->Stop();
  for (int i = 0; i < 400 && !fs::exists(player->CachePath(player->url)); ++i) {
    loop.Frame(1.0f / 30);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(fs::exists(player->CachePath(player->url)));
  EXPECT_EQ(player->state(), VideoPlayer::State::Stopped);
}

}  // namespace
