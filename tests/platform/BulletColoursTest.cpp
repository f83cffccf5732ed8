// Every weapon's bullet drawn for real, one at a time against the game's sky under its
// sun, and the drawn pixels seen as the three kinds of colour blindness see them: the
// bullets' colours must stay apart in every one of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/actors/Bullet.h"
#include "game/content/WorldTemplates.h"
#include "game/core/GameManager.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRunner.h"
#include "tests/game/support/QuietManagers.h"
#include "tests/platform/PngPicture.h"
#include "tests/support/ColourVision.h"

namespace {

namespace cv = colour_vision;

constexpr int WEAPONS = 7;   // RED .. BOMB, the keys of the bullet pool
constexpr int COVERED = 30;  // a channel this far from the empty frame: the bullet is drawn there

struct TempDir {
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("bulwark-bullets-" + std::to_string(getpid()));
  TempDir() { std::filesystem::create_directories(path); }
  ~TempDir() { std::filesystem::remove_all(path); }
};

// The pixels (sRGB, 0..1) where `shot` differs from the empty frame.
std::vector<glm::vec3> CoveredPixels(const testpng::Picture& empty, const testpng::Picture& shot) {
  std::vector<glm::vec3> pixels;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const testpng::Rgb a = empty.At(glm::vec2(x, y)), b = shot.At(glm::vec2(x, y));
      if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > COVERED)
        pixels.push_back(glm::vec3(b.r, b.g, b.b) / 255.0f);
    }
  return pixels;
}

// The mean of what `kind` sees over the pixels, in L*a*b*.
glm::vec3 MeanSeen(const std::vector<glm::vec3>& pixels, cv::Kind kind) {
  glm::vec3 sum(0.0f);
  for (const glm::vec3& p : pixels) sum += cv::Seen(p, kind);
  return sum / static_cast<float>(pixels.size());
}

TEST(BulletColours, DrawnBulletsStayApartForColourBlindPlayers) {
  testing_support::QuietManagers quiet;
  engine::Scene scene;
  quiet.Wire(*scene.CreateObject("Managers"));  // bullets play under the controller
  game::RegisterWorldTemplates(scene.resources);
  engine::SceneObject* eye = scene.CreateObject("Camera");
  eye->transform.localPosition = {0, 0.4f, -2.4f};
  eye->transform.LookAt({0, 0, 0});
  eye->Add<engine::Camera>();  // the game's sky
  engine::SceneObject* sun = scene.CreateObject("Sun");
  sun->transform.SetEulerAngles({50, -30, 0});  // as in the game
  sun->Add<engine::Light>();
  std::vector<engine::SceneObject*> bullets;
  for (int key = 1; key <= WEAPONS; ++key) {
    engine::SceneObject* b =
        scene.resources.BuildObject(scene.resources.Find("Prefabs/Bullet/Bullet" + std::to_string(key)), nullptr);
    ASSERT_NE(b, nullptr) << key;
    if (auto* flight = b->Find<game::Bullet>()) flight->enabled = false;  // held still
    b->SetSwitchedOn(false);
    bullets.push_back(b);
  }

  TempDir dir;
  auto shotPath = [&](int i) { return (dir.path / (std::to_string(i) + ".png")).string(); };
  platform::SdlRunner::Options options;
  options.fixedStep = true;
  options.maxFrames = 10;
  platform::SdlRunner runner(scene, options);
  std::string error;
  if (!runner.Open(error)) GTEST_SKIP() << "no window here (" << error << "); run under xvfb-run";
  // Frame 0 is the empty sky, frame k the bullet of weapon k alone.
  runner.onFrame = [&](const platform::SdlRunner::FrameTiming& t) {
    if (t.frame < 2) return;
    for (int i = 0; i <= WEAPONS; ++i) {
      for (int k = 0; k < WEAPONS; ++k) bullets[k]->SetSwitchedOn(k + 1 == i);
      runner.renderer()->Render(scene);
      std::string writeError;
      EXPECT_TRUE(platform::WriteScreenshot(shotPath(i), runner.window().drawableSize(), writeError)) << writeError;
    }
    scene.app.Quit();
  };
  EXPECT_EQ(runner.Run(), 0);

  const testpng::Picture empty(shotPath(0));
  ASSERT_TRUE(empty.loaded());
  std::vector<std::vector<glm::vec3>> drawn;
  for (int key = 1; key <= WEAPONS; ++key) {
    const testpng::Picture shot(shotPath(key));
    ASSERT_TRUE(shot.loaded()) << key;
    drawn.push_back(CoveredPixels(empty, shot));
    ASSERT_GE(drawn.back().size(), 500u) << "bullet " << key << " is hardly drawn";
  }

  // The smallest CIE76 distance between the mean colours of any two weapons' drawn
  // bullets, as each kind of colour blindness sees them. The halos blend with the sky and
  // pull every bullet towards it; shape carries the difference where colour runs short
  // (green and blue under tritanopia, about 7). This guards the palette from getting any
  // closer than it is.
  constexpr float kLeast = 6.0f;
  for (int kind = 0; kind < cv::KIND_COUNT; ++kind) {
    std::vector<glm::vec3> seen;
    for (const auto& pixels : drawn) seen.push_back(MeanSeen(pixels, static_cast<cv::Kind>(kind)));
    float least = 1e9f;
    int pa = 0, pb = 0;
    for (int a = 0; a < WEAPONS; ++a)
      for (int b = a + 1; b < WEAPONS; ++b)
        if (const float d = cv::Distance(seen[a], seen[b]); d < least) least = d, pa = a + 1, pb = b + 1;
    std::printf("%s: smallest distance between drawn bullets %.1f, bullets %d and %d\n", cv::NAMES[kind], least, pa,
                pb);
    EXPECT_GE(least, kLeast) << cv::NAMES[kind] << ": bullets " << pa << " and " << pb;
  }
}

}  // namespace
