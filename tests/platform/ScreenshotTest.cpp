// Draws a small scene for real and checks the picture: placement (not mirrored), light,
// emissive colour, transparency, fog, particles and the UI pass.
#include <gtest/gtest.h>
#include <stb_image_write.h>  // implemented in Debian's libstb
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRunner.h"
#include "tests/platform/PngPicture.h"

using namespace engine;

namespace {

using testpng::Near;
using testpng::Picture;
using testpng::Rgb;

Rgb ToRgb(glm::vec3 c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.x), byte(c.y), byte(c.z)};
}

MeshRenderer* AddShape(Scene& scene, const char* name, PrimitiveType type, glm::vec3 position, float scale,
                       Material material) {
  SceneObject* o = scene.CreateObject(name);
  o->transform.localPosition = position;
  o->transform.localScale = glm::vec3(scale);
  return o->Add<MeshRenderer>(PrimitiveMesh(type), material);
}

// `count` sparks that stay where they are, all of one size and colour.
void AddSparks(Scene& scene, glm::vec3 position, int count, float size, glm::vec4 color) {
  SceneObject* sparks = scene.CreateObject("sparks");
  sparks->transform.localPosition = position;
  ParticleSystem* burst = sparks->Add<ParticleSystem>();
  burst->burstCount = count;
  burst->minSpeed = burst->maxSpeed = 0;
  burst->startSize = burst->endSize = size;
  burst->startColor = burst->endColor = color;
}

SceneObject* AddUi(SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                   glm::vec2 position, glm::vec2 size) {
  SceneObject* o = CreateUIObject(parent, name);
  UiRect& rt = UiRect::Of(*o);
  rt.anchorMin = anchorMin;
  rt.anchorMax = anchorMax;
  rt.pivot = pivot;
  rt.anchorOffset = position;
  rt.sizeOverAnchors = size;
  return o;
}

// An image placed from the canvas's bottom left corner, in canvas units.
void AddPlacedImage(SceneObject& canvas, const char* name, glm::vec2 position, glm::vec2 size, Color32 color,
                    Sprite sprite) {
  Image* i = AddUi(canvas, name, {0, 0}, {0, 0}, {0, 0}, position, size)->Add<Image>();
  i->color = color;
  i->sprite = sprite;
}

class WindowPicture : public testing::Test {
protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() / ("bulwark-shot-" + std::to_string(getpid()) + ".png")).string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // Runs the scene in a window and writes frame 3 to `path` (default path_); skips where no
  // display can be opened. `overdraw`, when given, gets the fill of frame 2.
  bool Shoot(Scene& scene, platform::SdlRunner::Options options = {}, const std::string& path = {},
             platform::GlRenderer::Overdraw* overdraw = nullptr) {
    options.screenshotPath = path.empty() ? path_ : path;
    options.screenshotFrame = 3;
    platform::SdlRunner runner(scene, options);
    std::string error;
    if (!runner.Open(error)) {
      skipReason_ = "no window here (" + error + "); run under xvfb-run";
      return false;
    }
    if (overdraw)
      runner.onFrame = [&](const platform::SdlRunner::FrameTiming&) {
        *overdraw = runner.renderer()->MeasureOverdraw();
      };
    EXPECT_EQ(runner.Run(), 0);
    return true;
  }

  std::string path_;
  std::string skipReason_;
};

TEST_F(WindowPicture, ShowsTheSceneItsEffectsAndTheUserInterface) {
  Scene scene;
  SceneObject* eye = scene.CreateObject("camera");
  eye->transform.localPosition = {0, 2, -10};
  eye->transform.LookAt({0, 1, 0});
  Camera* camera = eye->Add<Camera>();
  SceneObject* sun = scene.CreateObject("sun");
  sun->transform.SetEulerAngles({50, 30, 0});
  Light* light = sun->Add<Light>();

  AddShape(scene, "red box", PrimitiveType::Box, {-2.5f, 1, 0}, 1.5f, {{0.9f, 0.1f, 0.1f}, {0, 0, 0}, 1});
  AddShape(scene, "green ball", PrimitiveType::Sphere, {2.5f, 1, 0}, 1.5f, {{0.1f, 0.8f, 0.2f}, {0, 0, 0}, 1});
  const glm::vec3 glow(1.0f, 0.2f, 0.8f);
  AddShape(scene, "glowing cube", PrimitiveType::Box, {0, 0.5f, 0}, 1.2f, {{0, 0, 0}, glow, 1});
  const glm::vec3 glass(0, 0, 1);
  AddShape(scene, "glass ball", PrimitiveType::Sphere, {0.2f, 0.5f, -1.5f}, 1.0f, {{0, 0, 0}, glass, 0.5f});
  const glm::vec3 far(1, 0, 0);
  AddShape(scene, "far box", PrimitiveType::Box, {0, 6, 90}, 10.0f, {{0, 0, 0}, far, 1});

  AddSparks(scene, {0, 4.5f, 0}, 60, 1.5f, {1, 0.9f, 0.3f, 1});

  SceneObject* canvasObject = scene.CreateObject("canvas");
  canvasObject->Add<Canvas>();  // 1080 x 1920 reference: half scale at 540 x 960
  SceneObject* panel = AddUi(*canvasObject, "panel", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
  Image* panelImage = panel->Add<Image>();
  panelImage->color = {20, 30, 60, 255};
  panelImage->sprite = Sprite::RoundedRect(40);
  SceneObject* label = AddUi(*panel, "score", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 200});
  Text* text = label->Add<Text>();
  text->text = "SCORE 1234";
  text->fontSize = 96;
  text->bold = true;
  Button* buttons[2];
  for (int i = 0; i < 2; ++i) {
    SceneObject* b = AddUi(*canvasObject, i ? "locked" : "play", {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                           {i ? 250.0f : -250.0f, -40}, {300, 120});
    b->Add<Image>()->color = {255, 160, 0, 255};
    buttons[i] = b->Add<Button>();
  }
  buttons[1]->takesPresses = false;

  if (!Shoot(scene)) GTEST_SKIP() << skipReason_;
  Picture picture(path_);
  ASSERT_TRUE(picture.loaded()) << path_;
  ASSERT_EQ(picture.width, 540);
  ASSERT_EQ(picture.height, 960);
  const glm::vec2 screen(540, 960);
  auto at = [&](glm::vec3 world) { return glm::vec2(camera->WorldToScreenPoint(world, screen)); };

  // The sky, where nothing is.
  EXPECT_TRUE(Near(picture.At({20, 700}), ToRgb(camera->clearColor), 2));

  // World -x on the left, +x on the right, each lit: the red box and the green ball.
  const glm::vec2 redAt = at({-2.5f, 1, -0.75f}), greenAt = at({2.5f, 1, -0.75f});
  EXPECT_LT(redAt.x, 270);
  EXPECT_GT(greenAt.x, 270);
  const Rgb red = picture.At(redAt), green = picture.At(greenAt);
  EXPECT_GT(red.r, 2 * red.g) << "the red box";
  EXPECT_GT(red.r, 2 * red.b);
  EXPECT_GT(green.g, 2 * green.r) << "the green ball";
  // Lit faces are brighter than ambient alone, the shade stays above black.
  EXPECT_GT(red.r, static_cast<int>(0.9f * light->ambient.x * 255) + 10);

  // Emissive colour shows as it is, and the half-transparent ball blends over it.
  EXPECT_TRUE(Near(picture.At(at({-0.45f, 0.9f, -0.6f})), ToRgb(glow), 3)) << "the glowing cube";
  EXPECT_TRUE(Near(picture.At(at({0.2f, 0.5f, -1.5f})), ToRgb(0.5f * glass + 0.5f * glow), 4)) << "glass over the cube";

  // Fog: the far box, about 95 units away, is partly the sky's colour.
  const glm::vec3 farPoint(0, 6, 85);
  const float fog =
      (glm::distance(farPoint, eye->transform.position()) - camera->fogStart) / (camera->fogEnd - camera->fogStart);
  EXPECT_TRUE(Near(picture.At(at(farPoint)), ToRgb(glm::mix(far, camera->clearColor, fog)), 8)) << "fog " << fog;

  // Sixty additive sparks glow almost white over the sky.
  const Rgb spark = picture.At(at({0, 4.5f, 0}));
  EXPECT_GE(spark.r, 250);
  EXPECT_GE(spark.g, 245);

  // The UI: the panel along the bottom, its white label, and the two buttons, the
  // non-takesPresses one dimmed.
  EXPECT_TRUE(Near(picture.At({30, 40}), {20, 30, 60}, 2)) << "the panel";
  int white = 0;
  for (int y = 45; y < 105; ++y)
    for (int x = 70; x < 470; ++x) {
      const Rgb p = picture.At({x, y});
      if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
    }
  EXPECT_GT(white, 500) << "the label's glyphs";
  EXPECT_TRUE(Near(picture.At({145, 930}), {255, 160, 0}, 2)) << "the takesPresses button";
  const Rgb locked = picture.At({395, 930});
  EXPECT_FALSE(Near(locked, {255, 160, 0}, 30)) << "the locked button looks the same";
  EXPECT_LT(locked.r + locked.g + locked.b, 255 + 160 + 0 + 120) << "the locked button is not dimmed";
}

// A fade is the colour's alpha at its opaque edge, clearing towards the other as stacked
// layers would; and quads drawn by different shaders still cover one another in
// hierarchy order: a solid under a fade under a rounded panel under a solid again.
TEST_F(WindowPicture, AFadeRampsItsAlphaAndEveryKindOfQuadKeepsItsPlace) {
  Scene scene;
  SceneObject* canvasObject = scene.CreateObject("canvas");
  canvasObject->Add<Canvas>();  // half scale at 540 x 960
  auto image = [&](const char* name, glm::vec2 position, glm::vec2 size, Color32 color, Sprite sprite) {
    AddPlacedImage(*canvasObject, name, position, size, color, sprite);
  };
  image("back", {0, 0}, {1080, 1920}, {200, 0, 0, 255}, Sprite::Solid());
  image("fade", {0, 920}, {1080, 1000}, {0, 0, 200, 200}, Sprite::Fade(Sprite::Edge::Top));  // 460 px up to the top
  image("panel", {100, 100}, {400, 400}, {0, 200, 0, 255}, Sprite::RoundedRect(40));
  image("chip", {200, 200}, {100, 100}, {255, 255, 255, 255}, Sprite::Solid());
  image("over fade", {700, 1200}, {200, 200}, {255, 255, 0, 255}, Sprite::RoundedRect(20));

  if (!Shoot(scene)) GTEST_SKIP() << skipReason_;
  Picture picture(path_);
  ASSERT_TRUE(picture.loaded()) << path_;
  // Canvas units are half pixels here, counted from the bottom as the picture is.
  auto at = [&](int x, int y) { return picture.At({x / 2, y / 2}); };
  // Opacity 1 - (1 - a)^(1 - t) at t from the opaque edge: blue over red.
  const double a = 200.0 / 255.0;
  auto fadeAt = [&](double t) {
    const double alpha = 1 - std::pow(1 - a, 1 - t);
    return Rgb{static_cast<int>(std::lround(200 * (1 - alpha))), 0, static_cast<int>(std::lround(200 * alpha))};
  };
  EXPECT_TRUE(Near(at(540, 1916), fadeAt(0.002), 3)) << "the opaque edge";
  EXPECT_TRUE(Near(at(540, 1420), fadeAt(0.5), 3)) << "half way";
  EXPECT_TRUE(Near(at(540, 924), fadeAt(0.996), 3)) << "the clear edge";
  EXPECT_TRUE(Near(at(540, 600), {200, 0, 0}, 1)) << "below the fade";
  EXPECT_TRUE(Near(at(150, 400), {0, 200, 0}, 1)) << "the panel over the solid";
  EXPECT_TRUE(Near(at(250, 250), {255, 255, 255}, 1)) << "the solid over the panel";
  EXPECT_TRUE(Near(at(800, 1300), {255, 255, 0}, 1)) << "the rounded panel over the fade";
}

// A lit box, a glowing cube brighter than the screen can show, glass over it, faint
// sparks, a panel; then, if `layer` is seen, a layer of that colour over the whole screen
// (as a flash or a dialog's shade is); then a chip over the layer.
void BuildLayeredScene(Scene& scene, Color32 layer) {
  SceneObject* eye = scene.CreateObject("camera");
  eye->transform.localPosition = {0, 2, -10};
  eye->transform.LookAt({0, 1, 0});
  eye->Add<Camera>()->clearColor = {0.3f, 0.5f, 0.7f};
  scene.CreateObject("sun")->Add<Light>();
  AddShape(scene, "box", PrimitiveType::Box, {-2.5f, 1, 0}, 2.0f, {{0.9f, 0.3f, 0.1f}, {0, 0, 0}, 1});
  AddShape(scene, "glow", PrimitiveType::Box, {2, 1, 0}, 2.0f, {{0, 0, 0}, {2.0f, 0.6f, 1.5f}, 1});
  AddShape(scene, "glass", PrimitiveType::Sphere, {2, 1, -2}, 1.5f, {{0, 0, 0}, {0, 0.4f, 1}, 0.5f});
  AddSparks(scene, {0, 4, 0}, 3, 2.0f, {0.4f, 0.25f, 0.1f, 0.3f});  // all three over the sky stay below white

  SceneObject* canvasObject = scene.CreateObject("canvas");
  canvasObject->Add<Canvas>();  // half scale at 540 x 960
  auto image = [&](const char* name, glm::vec2 position, glm::vec2 size, Color32 color, Sprite sprite) {
    AddPlacedImage(*canvasObject, name, position, size, color, sprite);
  };
  image("panel", {100, 100}, {600, 300}, {20, 200, 90, 180}, Sprite::RoundedRect(40));
  if (layer.a > 0) image("layer", {0, 0}, {1080, 1920}, layer, Sprite::Solid());
  image("chip", {800, 1600}, {200, 200}, {250, 250, 250, 255}, Sprite::Solid());
}

// A layer over the whole screen is not drawn as a pass of its own: what is under it takes
// it on as it is drawn. The picture is the one a blended layer would give, every pixel of
// it, and the chip over the layer keeps its colour; a layer that hides everything leaves
// the world undrawn.
TEST_F(WindowPicture, ALayerOverTheWholeScreenTintsWhatIsUnderIt) {
  const std::string plainPath = path_ + ".plain.png";
  Scene plainScene;
  BuildLayeredScene(plainScene, {0, 0, 0, 0});
  platform::GlRenderer::Overdraw plainFill, layeredFill, hiddenFill;
  if (!Shoot(plainScene, {}, plainPath, &plainFill)) GTEST_SKIP() << skipReason_;
  const Color32 flash{255, 40, 200, 120};
  Scene layeredScene;
  BuildLayeredScene(layeredScene, flash);
  ASSERT_TRUE(Shoot(layeredScene, {}, path_, &layeredFill)) << skipReason_;
  Picture plain(plainPath), layered(path_);
  std::filesystem::remove(plainPath);
  ASSERT_TRUE(plain.loaded() && layered.loaded());

  const float a = flash.a / 255.0f;
  int worst = 0;
  glm::ivec2 worstAt{0};
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 540; ++x) {
      if (x >= 400 && y >= 800) continue;  // the chip
      const Rgb under = plain.At({x, y}), got = layered.At({x, y});
      const int want[3] = {static_cast<int>(std::lround(under.r * (1 - a) + flash.r * a)),
                           static_cast<int>(std::lround(under.g * (1 - a) + flash.g * a)),
                           static_cast<int>(std::lround(under.b * (1 - a) + flash.b * a))};
      const int d = std::max({std::abs(got.r - want[0]), std::abs(got.g - want[1]), std::abs(got.b - want[2])});
      if (d > worst) {
        worst = d;
        worstAt = {x, y};
      }
    }
  // Each blend rounds to 8 bits, the layer's last: three sparks over each other may land
  // three steps from it.
  EXPECT_LE(worst, 3) << "the largest difference from the layer blended over the picture, at " << worstAt.x << ", "
                      << worstAt.y;
  EXPECT_TRUE(Near(layered.At({450, 850}), {250, 250, 250}, 0)) << "the chip over the layer";
  EXPECT_NEAR(layeredFill.ui, plainFill.ui, 1e-9) << "the layer is filled as a pass of its own";
  EXPECT_NEAR(layeredFill.world + layeredFill.particles, plainFill.world + plainFill.particles, 1e-9);

  Scene hiddenScene;
  BuildLayeredScene(hiddenScene, {10, 20, 30, 255});
  ASSERT_TRUE(Shoot(hiddenScene, {}, path_, &hiddenFill)) << skipReason_;
  Picture hidden(path_);
  ASSERT_TRUE(hidden.loaded());
  for (const glm::vec2 at : {glm::vec2(20, 20), glm::vec2(100, 100), glm::vec2(270, 480), glm::vec2(200, 600)})
    EXPECT_TRUE(Near(hidden.At(at), {10, 20, 30}, 0)) << at.x << ", " << at.y;
  EXPECT_TRUE(Near(hidden.At({450, 850}), {250, 250, 250}, 0)) << "the chip over the layer";
  EXPECT_EQ(hiddenFill.world + hiddenFill.particles, 0) << "the world drawn under a layer that hides it";
  EXPECT_NEAR(hiddenFill.ui * 540 * 960, 100 * 100, 1) << "only the chip is filled";
}

// What an opaque card hides (the shade behind a dialog, the card's own shadow) is not
// drawn there, and everything around it, its rounded corners too, looks as before.
TEST_F(WindowPicture, AnOpaqueCardHidesWhatIsUnderItWithoutDrawingIt) {
  Scene scene;
  scene.CreateObject("camera")->Add<Camera>()->clearColor = {0, 0, 0};
  SceneObject* canvasObject = scene.CreateObject("canvas");
  canvasObject->Add<Canvas>();  // half scale at 540 x 960
  const Color32 shade{0, 0, 200, 128}, shadow{200, 0, 0, 128}, card{0, 220, 0, 255};
  AddPlacedImage(*canvasObject, "shade", {40, 160}, {1000, 1600}, shade, Sprite::Solid());
  AddPlacedImage(*canvasObject, "shadow", {220, 640}, {640, 640}, shadow, Sprite::RoundedRect(60));
  AddPlacedImage(*canvasObject, "card", {240, 660}, {600, 600}, card, Sprite::RoundedRect(80));
  platform::GlRenderer::Overdraw fill;
  if (!Shoot(scene, {}, path_, &fill)) GTEST_SKIP() << skipReason_;
  Picture picture(path_);
  ASSERT_TRUE(picture.loaded());

  auto at = [&](int x, int y) { return picture.At({x / 2, y / 2}); };  // canvas units
  const Rgb onShade{0, 0, 100}, onShadow{100, 0, 50};
  EXPECT_TRUE(Near(at(540, 960), {0, 220, 0}, 1)) << "the card";
  EXPECT_TRUE(Near(at(250, 960), {0, 220, 0}, 1)) << "the card's edge";
  EXPECT_TRUE(Near(at(100, 300), onShade, 2)) << "the shade away from the card";
  EXPECT_TRUE(Near(at(230, 960), onShadow, 2)) << "the shadow beside the card";
  EXPECT_TRUE(Near(at(246, 666), onShadow, 2)) << "the shadow in the card's rounded corner";
  const double screen = 540.0 * 960.0, unit = 0.25;  // a canvas unit is a quarter of a pixel's area here
  const double drawnAll = (1000.0 * 1600 + 640.0 * 640 + 600.0 * 600) * unit / screen;
  const double cardArea = 600.0 * 600 * unit / screen;
  // Less than the card itself is hidden (its rounded corners are not): each of the two
  // under it cut by most of the card.
  EXPECT_LT(fill.ui, drawnAll - 1.5 * cardArea) << "the shade and the shadow drawn under the card";
  EXPECT_GT(fill.ui, drawnAll - 2 * cardArea) << "more cut away than the card hides";
}

TEST_F(WindowPicture, TakesTheWindowSizeItIsGiven) {
  Scene scene;
  scene.CreateObject("camera")->Add<Camera>()->clearColor = {1, 0, 0};
  platform::SdlRunner::Options options;
  options.window.width = 320;
  options.window.height = 480;
  if (!Shoot(scene, options)) GTEST_SKIP() << skipReason_;
  Picture picture(path_);
  ASSERT_TRUE(picture.loaded());
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 480);
  EXPECT_TRUE(Near(picture.At({160, 240}), {255, 0, 0}, 0));
}

// Writes a picture file: its top half one colour, its bottom half another.
void WriteTwoTone(const std::string& path, Rgb top, Rgb bottom) {
  const int w = 40, h = 80;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = y < h / 2 ? top : bottom;  // rows top first, as PNG keeps them
      unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(c.r);
      p[1] = static_cast<unsigned char>(c.g);
      p[2] = static_cast<unsigned char>(c.b);
    }
  ASSERT_NE(stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3), 0) << path;
}

// Pictures from files (an ad's creatives): the right way up, read again once the file is
// written anew under the same name, and one that cannot be read reported once.
TEST_F(WindowPicture, DrawsPictureFilesAndReadsOneWrittenAgain) {
  const std::string file = path_ + ".creative.png";
  WriteTwoTone(file, {220, 40, 40}, {40, 60, 220});
  Scene scene;
  scene.log.StartCapture();
  SceneObject* canvasObject = scene.CreateObject("canvas");
  canvasObject->Add<Canvas>();
  SceneObject* shown =
      AddUi(*canvasObject, "creative", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {400, 800});
  shown->Add<Image>()->sprite = Sprite::Picture(file);
  SceneObject* missing =
      AddUi(*canvasObject, "missing", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 0}, {200, 200});
  Image* missingImage = missing->Add<Image>();
  missingImage->sprite = Sprite::Picture(path_ + ".nowhere.png");
  missingImage->color = {250, 200, 0, 255};

  platform::SdlRunner::Options options;
  options.fixedStep = true;
  platform::SdlRunner runner(scene, options);
  std::string error;
  if (!runner.Open(error)) GTEST_SKIP() << "no window here (" << error << "); run under xvfb-run";
  std::vector<std::string> shots;
  runner.onFrame = [&](const platform::SdlRunner::FrameTiming& t) {
    if (t.frame != 3 && t.frame != 6) return;
    runner.renderer()->ui().pictures().decoder().WaitIdle();  // files are read on the decoder's thread
    runner.renderer()->Render(scene);
    shots.push_back(path_ + "." + std::to_string(t.frame) + ".png");
    std::string writeError;
    EXPECT_TRUE(platform::WriteScreenshot(shots.back(), runner.window().drawableSize(), writeError)) << writeError;
    if (t.frame == 6) return scene.app.Quit();
    // The same name, new content: a new creative replacing the last one.
    WriteTwoTone(file, {30, 200, 60}, {240, 240, 240});
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
  };
  EXPECT_EQ(runner.Run(), 0);
  ASSERT_EQ(shots.size(), 2u);

  // At 540 x 960 the canvas is drawn at half scale: the picture spans x 70..170, y 280..680.
  const Picture first(shots[0]), second(shots[1]);
  ASSERT_TRUE(first.loaded() && second.loaded());
  EXPECT_TRUE(Near(first.At({120, 600}), {220, 40, 40}, 3)) << "the picture's top half";
  EXPECT_TRUE(Near(first.At({120, 360}), {40, 60, 220}, 3)) << "the picture's bottom half";
  EXPECT_TRUE(Near(second.At({120, 600}), {30, 200, 60}, 3)) << "the file written again";
  EXPECT_TRUE(Near(second.At({120, 360}), {240, 240, 240}, 3));
  EXPECT_TRUE(Near(first.At({420, 480}), {250, 200, 0}, 2)) << "an unreadable picture draws as its rectangle";
  int lines = 0;
  for (const auto& line : scene.log.captured()) lines += line.find("nowhere.png") != std::string::npos;
  EXPECT_EQ(lines, 1);
  for (const auto& shot : shots) std::filesystem::remove(shot);
  std::filesystem::remove(file);
}

}  // namespace
