#pragma once
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace ui_test {

using Kind = engine::ScriptedInput::Kind;

// A real scene with a canvas, real frames and scripted pointer input.
class UIFixture : public ::testing::Test {
protected:
  explicit UIFixture(glm::vec2 screen = {1080, 1920}) {
    input.SetSource(&script);
    input.screenSize = screen;
    canvasObject = scene.CreateObject("Canvas");
    canvas = canvasObject->Add<engine::Canvas>();
  }

  // Runs frames until `frame` (counted from 1) has run.
  void RunTo(int64_t frame) {
    while (scene.time.frameCount < frame) loop.Frame(1.0f / 30);
  }
  int64_t NextFrame() const { return scene.time.frameCount + 1; }
  void Down(int64_t frame, glm::vec2 p) { script.Add({frame, Kind::PointerDown, p, {}, 0}); }
  void Move(int64_t frame, glm::vec2 p) { script.Add({frame, Kind::PointerMove, p, {}, 0}); }
  void Up(int64_t frame, glm::vec2 p) { script.Add({frame, Kind::PointerUp, p, {}, 0}); }
  // Presses at `down` and releases at `up` in the next two frames, and runs them.
  void Tap(glm::vec2 down, glm::vec2 up) {
    const int64_t f = NextFrame();
    Down(f, down);
    Up(f + 1, up);
    RunTo(f + 1);
  }

  // A panel with a raycast-target image covering [min, min + size] in canvas units.
  engine::SceneObject* Panel(engine::SceneObject& parent, std::string name, glm::vec2 min, glm::vec2 size) {
    engine::SceneObject* o = engine::CreateUIObject(parent, std::move(name));
    auto* rt = o->Find<engine::UiRect>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeOverAnchors = size;
    rt->anchorOffset = min;
    o->Add<engine::Image>();
    return o;
  }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  engine::Input& input = scene.System<engine::Input>();
  engine::ScriptedInput script{scene.time};
  engine::SceneObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
