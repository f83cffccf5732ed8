// The whole windowed frame at the game's load: 150 lit, moving objects, ~500 particles
// and a full screen of UI at 540x960. Prints the median and 95th percentile of each
// phase over 300 frames. Run it on a display, or under Xvfb with Mesa's llvmpipe:
//   tests/platform/run_under_xvfb.sh build/bench/render/bench_render_frame
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlRunner.h"

using namespace engine;

namespace {

// The two add up to maxFrames, 330. Samples are taken from frames numbered above kWarmup, and the
// allocation total is divided by kMeasured.
constexpr int kWarmup = 30;
constexpr int kMeasured = 300;

// Stands in for the game's per-frame work on a bullet or robot: move, turn, bob.
class Drifter : public Component {
public:
  // Added to the scene time in seconds, so that objects with different phases bob and turn out of
  // step.
  float phase = 0;
  void Update() override {
    const float t = static_cast<float>(scene().time.time) + phase;
    Transform& tr = transform();
    // Only z accumulates from frame to frame; height and rotation are recomputed from the time, so
    // the y given at creation is overwritten. At 1/30 s a frame this moves 0.2 units.
    tr.localPosition.z -= 6.0f * scene().time.deltaTime;
    // Adding the length instead of assigning a start keeps the overshoot, and so the spacing
    // between objects: -5.1 becomes 74.9.
    if (tr.localPosition.z < -5) tr.localPosition.z += 80;
    tr.localPosition.y = 1.0f + 0.5f * std::sin(t * 2.0f);
    tr.localRotation = EulerToQuat({0, t * 40.0f, t * 25.0f});
  }
};

// A HUD label that changes every frame, the worst case for the text cache.
class Counter : public Component {
public:
  // Must be set before the first Update while counting is true, as it is dereferenced there
  // without a check.
  Text* text = nullptr;
  bool counting = true;
  void Update() override {
    // The frame number times 7 gives a different string each frame. With counting false the label
    // is never assigned to and keeps its first text.
    if (counting) text->text = "SCORE " + std::to_string(scene().time.frameCount * 7);
  }
};

// Creates a child of `parent` with both anchors on one point, so it keeps the given size and is
// placed by its offset from that point.
SceneObject* Ui(SceneObject& parent, const char* name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  SceneObject* o = CreateUIObject(parent, name);
  UiRect& rt = UiRect::Of(*o);
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchorOffset = position;
  rt.sizeOverAnchors = size;
  return o;
}

// The 600 by 120 rectangle is the same for every label, whatever its font size. The Text is
// returned so that a caller can go on changing it, as Counter does.
Text* Label(SceneObject& parent, const char* text, int size, glm::vec2 anchor, glm::vec2 position) {
  Text* t = Ui(parent, "label", anchor, position, {600, 120})->Add<Text>();
  t->text = text;
  t->fontSize = size;
  t->bold = true;
  return t;
}

// Fills an empty scene with the fixed load. Positions, colours and phases all come from loop
// indices, with nothing random, so each run builds the same scene.
void BuildScene(Scene& scene, bool countingScore) {
  SceneObject* eye = scene.CreateObject("camera");
  eye->transform.localPosition = {0, 7, -12};
  eye->transform.LookAt({0, 1, 12});
  eye->Add<Camera>();
  scene.CreateObject("sun")->Add<Light>()->object().transform.SetEulerAngles({50, 30, 0});

  // The track and its 150 objects.
  const PrimitiveType shapes[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Capsule,
                                  PrimitiveType::Cylinder, PrimitiveType::Cone};
  // Tiles are centred 6 units apart, from z = 0 to 114, and carry no Drifter; with the 130 things
  // below they make up the 150 mesh objects.
  for (int i = 0; i < 20; ++i) {
    SceneObject* tile = scene.CreateObject("tile");
    tile->transform.localPosition = {0, -0.5f, static_cast<float>(i) * 6.0f};
    tile->transform.localScale = {8, 1, 5.8f};
    tile->Add<MeshRenderer>(PrimitiveMesh(PrimitiveType::Box), Material{{0.55f, 0.6f, 0.7f}, {}, 1});
  }
  for (int i = 0; i < 130; ++i) {
    SceneObject* o = scene.CreateObject("thing");
    // Seven columns from x = -4.8 to 4.8, each thing 0.6 further along z than the one before.
    o->transform.localPosition = {static_cast<float>(i % 7) * 1.6f - 4.8f, 1, static_cast<float>(i) * 0.6f};
    o->transform.localScale = glm::vec3(0.8f);
    // Red follows i % 5, as the shape does, and blue follows i % 4, which gives 20 base colours;
    // things of one shape share their red.
    Material m{{0.3f + 0.1f * static_cast<float>(i % 5), 0.4f, 0.9f - 0.1f * static_cast<float>(i % 4)}, {}, 1};
    if (i % 6 == 0) m.emissive = {1.0f, 0.4f, 0.1f};  // glowing bullets
    // Independent of the glow above: 22 things glow, 10 are half transparent, and things 0 and 78
    // are both.
    if (i % 13 == 0) m.alpha = 0.5f;                  // shields
    o->Add<MeshRenderer>(PrimitiveMesh(shapes[i % 5]), m);
    o->Add<Drifter>()->phase = static_cast<float>(i);
  }
  for (int i = 0; i < 10; ++i) {
    SceneObject* o = scene.CreateObject("sparks");
    o->transform.localPosition = {static_cast<float>(i % 5) * 2.0f - 4.0f, 1.5f, 4.0f + static_cast<float>(i) * 3.0f};
    auto* p = o->Add<ParticleSystem>();
    // 100 a second times a mean lifetime of 0.5 s gives the 50, or 500 over the ten systems. Even
    // if all lived the full 0.6 s there would be about 60, under the cap of 64.
    p->rate = 100;  // about 50 alive each
    p->minLifetime = 0.4f;
    p->maxLifetime = 0.6f;
    p->maxParticles = 64;
    p->burstCount = 0;
  }

  // A full HUD.
  SceneObject* canvas = scene.CreateObject("canvas");
  canvas->Add<Canvas>();
  SceneObject* top = Ui(*canvas, "top bar", {0.5f, 1}, {0, -110}, {1080, 220});
  top->Add<Image>()->color = {20, 30, 60, 200};
  // The component sits on the canvas, not on the label it rewrites, so its text pointer has to be
  // linked here before the scene runs.
  auto* counter = canvas->Add<Counter>();
  counter->text = Label(*top, "SCORE 0", 72, {0.3f, 0.5f}, {0, 0});
  counter->counting = countingScore;
  Label(*top, "1234", 60, {0.8f, 0.5f}, {0, 0});
  Label(*canvas, "Stage : 4", 48, {0.5f, 1}, {0, -270});
  Label(*canvas, "COMBO x3", 96, {0.5f, 0.5f}, {0, 300});
  for (int i = 0; i < 2; ++i) {  // the stage bar and the battery
    SceneObject* bar = Ui(*canvas, "bar", {0.5f, 1}, {0, -340.0f - 70.0f * static_cast<float>(i)}, {800, 40});
    Image* back = bar->Add<Image>();
    back->color = {0, 0, 0, 120};
    back->sprite = Sprite::RoundedRect(20);
    SceneObject* fill = Ui(*bar, "fill", {0.5f, 0.5f}, {0, 0}, {800, 40});
    Image* fillImage = fill->Add<Image>();
    fillImage->color = {90, 220, 120, 255};
    fillImage->sprite = Sprite::RoundedRect(20);
    Slider* slider = bar->Add<Slider>();
    // The fill image is linked before SetValue, so the slider already has it when the value is
    // set.
    slider->fillImage = fillImage;
    slider->SetValue(0.6f);
  }
  const char* names[] = {"RESUME", "RETRY", "HOME", "SOUND"};
  for (int i = 0; i < 4; ++i) {
    // Centres are 170 apart and buttons 140 high, which leaves gaps of 30: y = -100, -270, -440
    // and -610.
    SceneObject* b = Ui(*canvas, "button", {0.5f, 0.5f}, {0, -100.0f - 170.0f * static_cast<float>(i)}, {600, 140});
    Image* image = b->Add<Image>();
    image->color = {255, 170, 40, 255};
    image->sprite = Sprite::RoundedRect(40);
    // The third button, HOME, is the one that takes no presses.
    b->Add<Button>()->takesPresses = i != 2;
    Label(*b, names[i], 56, {0.5f, 0.5f}, {0, 0});
  }
  SceneObject* pause = Ui(*canvas, "pause", {1, 1}, {-90, -300}, {110, 110});
  pause->Add<Image>()->sprite = Sprite::Named("Pause");
  SceneObject* stick = Ui(*canvas, "joystick", {0.5f, 0}, {0, 300}, {320, 320});
  Image* ring = stick->Add<Image>();
  ring->sprite = Sprite::Circle();
  ring->color = {255, 255, 255, 60};
  Image* knob = Ui(*stick, "knob", {0.5f, 0.5f}, {40, 20}, {140, 140})->Add<Image>();
  knob->sprite = Sprite::Circle();
}

struct Summary {
  double median, p95;
};

// Takes a copy, so sorting leaves the caller's samples in frame order. `v` must not be empty. With
// 300 samples the median is element 150, the upper of the middle two, and p95 is element 285.
Summary Summarise(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]};
}

}  // namespace

// --static-score keeps every label as it is; --screenshot FILE writes frame 60 instead.
int main(int argc, char** argv) {
  bool staticScore = false;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--static-score") staticScore = true;
    // Needs a file name after it; as the last argument it is ignored. The increment steps over the
    // name so that it isn't read as an option.
    if (arg == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
  }
  Scene scene;
  BuildScene(scene, !staticScore);
  platform::SdlRunner::Options options;
  options.screenshotPath = screenshot;
  options.screenshotFrame = 60;
  options.fixedStep = true;        // as fast as it goes, 1/30 s of game time a frame
  options.finishEachFrame = true;  // count the rasterising in the render phase
  // Otherwise waiting for the display's refresh would be counted in the frame times.
  options.window.vsync = false;
  options.maxFrames = kWarmup + kMeasured;
  platform::SdlRunner runner(scene, options);
  std::string error;
  // Without a window nothing is measured, and exit code 2 reports that.
  if (!runner.Open(error)) {
    std::fprintf(stderr, "no window (%s): run under tests/platform/run_under_xvfb.sh\n", error.c_str());
    return 2;
  }
  std::vector<double> update, render, present, total;
  // Reserved up front so that the pushes in the callback don't grow the vectors and add heap
  // allocations to the count.
  for (auto* v : {&update, &render, &present, &total}) v->reserve(kMeasured);
  size_t allocationsAtStart = 0;
  int64_t drawCalls = 0, meshes = 0, particles = 0, uiDraws = 0, uiQuads = 0;
  runner.onFrame = [&](const platform::SdlRunner::FrameTiming& t) {
    // Has to come before the return below, which also leaves on this frame; after it, the baseline
    // would stay 0 and start-up allocations would be counted too.
    if (t.frame == kWarmup) allocationsAtStart = bench_support::Allocations();
    if (t.frame <= kWarmup) return;
    update.push_back(t.update);
    render.push_back(t.render);
    present.push_back(t.present);
    // Summed per frame, because the median of the sums is in general not the sum of the phases'
    // medians.
    total.push_back(t.update + t.render + t.present);
    // These are overwritten each frame, not summed, so the report shows the last measured frame's
    // figures.
    drawCalls = runner.renderer()->sceneStats().drawCalls;
    meshes = runner.renderer()->sceneStats().meshes;
    particles = runner.renderer()->sceneStats().particles;
    uiDraws = runner.renderer()->uiStats().drawCalls;
    uiQuads = runner.renderer()->uiStats().quads;
  };
  // A screenshot run ends with the runner's own result and prints no timings.
  if (!screenshot.empty()) return runner.Run();
  runner.Run();
  const double allocations = static_cast<double>(bench_support::Allocations() - allocationsAtStart) / kMeasured;

  const Summary u = Summarise(update), r = Summarise(render), p = Summarise(present), f = Summarise(total);
  std::printf("frame at 540x960, %d frames after %d of warm-up\n", kMeasured, kWarmup);
  std::printf("  scene: %lld meshes in %lld draw calls (particles included), %lld particles\n",
              static_cast<long long>(meshes), static_cast<long long>(drawCalls), static_cast<long long>(particles));
  std::printf("  ui: %lld quads in %lld draw calls\n", static_cast<long long>(uiQuads),
              static_cast<long long>(uiDraws));
  std::printf("  %-8s median %6.2f ms   p95 %6.2f ms\n", "update", u.median, u.p95);
  std::printf("  %-8s median %6.2f ms   p95 %6.2f ms\n", "render", r.median, r.p95);
  std::printf("  %-8s median %6.2f ms   p95 %6.2f ms\n", "present", p.median, p.p95);
  std::printf("  %-8s median %6.2f ms   p95 %6.2f ms\n", "frame", f.median, f.p95);
  // Each share is a ratio of two separately taken medians, so the three need not add up to exactly
  // 100%.
  std::printf("  share of the median frame: update %.0f%%, render %.0f%%, present %.0f%%\n", 100 * u.median / f.median,
              100 * r.median / f.median, 100 * p.median / f.median);
  std::printf("  heap allocations per frame: %.2f%s\n", allocations,
              staticScore ? "" : " (the score label changes every frame: a new string and a new text texture)");
  return 0;
}
