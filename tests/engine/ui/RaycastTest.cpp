#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using engine::SceneObject;

namespace {

// The hit as a walk of the whole tree finds it, front to back: the last child first, then
// its parent. The canvas's list must always agree with it.
SceneObject* WalkTree(SceneObject& o, glm::vec2 point) {
  if (!o.liveInTree()) return nullptr;
  for (size_t i = o.childCount(); i-- > 0;)
    if (SceneObject* hit = WalkTree(*o.Child(i), point)) return hit;
  const auto* image = o.Find<engine::Image>();
  if (!image || !image->takesPointer || !image->enabled) return nullptr;
  const auto* rt = o.Find<engine::UiRect>();
  return rt && rt->Contains(point) ? &o : nullptr;
}

class Raycast : public ui_test::UIFixture {
protected:
  Raycast() {
    // Overlapping panels three deep, so that every point below has several candidates.
    const char* digits[] = {"0", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
      const std::string pName = std::string("p") + digits[i];
      SceneObject* p = Panel(*canvasObject, pName, {i * 100.0f, i * 100.0f}, {500, 500});
      panels.push_back(p);
      for (int j = 0; j < 3; ++j) {
        const std::string cName = pName + "c" + digits[j];
        SceneObject* c = Panel(*p, cName, {j * 150.0f, j * 150.0f}, {300, 300});
        panels.push_back(c);
        panels.push_back(Panel(*c, cName + "g", {50, 50}, {120, 120}));
      }
    }
  }

  // Every point of a grid over the panels hits what the tree walk hits.
  void ExpectSameHits(const std::string& after) {
    loop.Frame(1.0f / 30);
    const auto& ui = scene.System<engine::UISystem>();
    for (float x = 5; x < 1000; x += 37) {
      for (float y = 5; y < 1000; y += 41) {
        SceneObject* expected = WalkTree(*canvasObject, {x, y});
        SceneObject* found = ui.Raycast({x, y});
        ASSERT_EQ(found, expected) << after << " at " << x << "," << y << ": " << (found ? found->name : "nothing")
                                   << " for " << (expected ? expected->name : "nothing");
      }
    }
  }

  // Panel i (0 at the back), its child j, and that child's child.
  SceneObject* P(int i) const { return panels[static_cast<size_t>(i * 7)]; }
  SceneObject* C(int i, int j) const { return panels[static_cast<size_t>(i * 7 + 1 + j * 2)]; }
  SceneObject* G(int i, int j) const { return panels[static_cast<size_t>(i * 7 + 2 + j * 2)]; }

  std::vector<SceneObject*> panels;
};

// The canvas's list follows every change the tree walk sees: shown and hidden subtrees,
// images switched on and off, siblings moved to the end, subtrees moved to another parent,
// new and destroyed panels, an image added to an object that had none.
TEST_F(Raycast, HitsAreThoseOfAWalkOfTheWholeTreeThroughEveryChange) {
  ExpectSameHits("the start");
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"a parent hidden", [this] { P(2)->SetSwitchedOn(false); }},
      {"a child hidden", [this] { C(3, 1)->SetSwitchedOn(false); }},
      {"the parent shown again", [this] { P(2)->SetSwitchedOn(true); }},
      {"a grandchild hidden, then its parent's parent",
       [this] {
         G(1, 2)->SetSwitchedOn(false);
         P(1)->SetSwitchedOn(false);
       }},
      {"the parent's parent shown again, the grandchild still hidden", [this] { P(1)->SetSwitchedOn(true); }},
      {"an image no target", [this] { C(3, 2)->Find<engine::Image>()->takesPointer = false; }},
      {"an image disabled", [this] { G(1, 0)->Find<engine::Image>()->enabled = false; }},
      {"a back panel to the front", [this] { P(0)->SetAsLastSibling(); }},
      {"a child to the front of its siblings", [this] { C(2, 0)->SetAsLastSibling(); }},
      {"a subtree under another parent", [this] { C(3, 0)->SetParent(C(1, 1)); }},
      {"a subtree out of the canvas", [this] { P(1)->SetParent(nullptr); }},
      {"and back into it, at the front", [this] { P(1)->SetParent(canvasObject); }},
      {"a new panel",
       [this] {
         Panel(*C(2, 2), "new", {0, 0}, {900, 900});
       }},
      {"a panel destroyed", [this] { scene.DestroyAtOnce(P(3)); }},
      {"a panel destroyed at the end of the frame", [this] { scene.Destroy(C(0, 1)); }},
      {"an image added to a bare object",
       [this] {
         SceneObject* bare = engine::CreateUIObject(*G(2, 1), "bare");
         loop.Frame(1.0f / 30);
         ExpectSameHits("the bare object");
         auto* rt = bare->Find<engine::UiRect>();
         rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
         rt->sizeOverAnchors = {400, 400};
         bare->Add<engine::Image>();
       }},
      {"an image on an object without a rect, over a panel",
       [this] { canvasObject->AddChild("plain")->Add<engine::Image>(); }},
  };
  for (const auto& step : steps) {
    step.change();
    ExpectSameHits(step.what);
  }
}

// A panel built outside any canvas and moved under one is hit from then on; a second
// canvas drawn on top is asked first.
TEST_F(Raycast, PanelsMovedUnderACanvasAndCanvasesOnTopAreHit) {
  SceneObject* loose = scene.CreateObject("loose");
  SceneObject* panel = Panel(*loose, "built outside", {0, 0}, {50, 50});
  loop.Frame(1.0f / 30);
  auto& ui = scene.System<engine::UISystem>();
  EXPECT_NE(ui.Raycast({10, 10}), panel) << "not under a canvas: not hit";
  loose->SetParent(canvasObject);
  EXPECT_EQ(ui.Raycast({10, 10}), panel);

  SceneObject* topObject = scene.CreateObject("Top");
  topObject->Add<engine::Canvas>()->drawOrder = 5;
  SceneObject* cover = Panel(*topObject, "cover", {0, 0}, {20, 20});
  EXPECT_EQ(ui.Raycast({10, 10}), cover);
  topObject->Find<engine::Canvas>()->enabled = false;
  EXPECT_EQ(ui.Raycast({10, 10}), panel) << "a disabled canvas is not hit";
}

// Canvases are asked in their sorting order, even when it is set after the canvas went
// live, and whatever a canvas draws at a point hides the canvases below it there: a tap
// never reaches a widget that the player cannot see. Within one canvas a decoration
// (not a raycast target) still lets the pointer through to the widget under it, and a
// fully transparent one hides nothing.
TEST_F(Raycast, ACanvasOnTopHidesTheCanvasesBelowWhereverItDraws) {
  auto& ui = scene.System<engine::UISystem>();
  SceneObject* button = Panel(*canvasObject, "button", {1000, 0}, {80, 80});
  SceneObject* label = Panel(*button, "label", {0, 0}, {80, 80});
  label->Find<engine::Image>()->takesPointer = false;

  SceneObject* topObject = scene.CreateObject("Top");
  auto* top = topObject->Add<engine::Canvas>();
  top->drawOrder = 3;  // set once it is live, as a scene builder does
  SceneObject* middleObject = scene.CreateObject("Middle");
  middleObject->Add<engine::Canvas>()->drawOrder = 1;
  SceneObject* picture = Panel(*topObject, "picture", {1000, 0}, {40, 40});
  picture->Find<engine::Image>()->takesPointer = false;
  SceneObject* clear = Panel(*topObject, "clear", {1040, 40}, {40, 40});
  clear->Find<engine::Image>()->takesPointer = false;
  clear->Find<engine::Image>()->color.a = 0;
  loop.Frame(1.0f / 30);

  ASSERT_EQ(ui.canvases().size(), 3u);
  EXPECT_EQ(ui.canvases()[0], canvas);
  EXPECT_EQ(&ui.canvases()[1]->object(), middleObject);
  EXPECT_EQ(ui.canvases()[2], top) << "drawn and asked last-first by its order, not by when it went live";

  const float k = canvas->scaleFactor();
  EXPECT_EQ(ui.Raycast(glm::vec2(1020, 20) * k), nullptr) << "under the top canvas's picture";
  EXPECT_EQ(ui.Raycast(glm::vec2(1060, 60) * k), button) << "a fully transparent image hides nothing";
  EXPECT_EQ(ui.Raycast(glm::vec2(1060, 20) * k), button) << "its own label lets the pointer through";
  picture->SetSwitchedOn(false);
  EXPECT_EQ(ui.Raycast(glm::vec2(1020, 20) * k), button);

  picture->SetSwitchedOn(true);
  top->drawOrder = -1;  // now below: counts from the next frame
  loop.Frame(1.0f / 30);
  EXPECT_EQ(ui.canvases()[0], top);
  EXPECT_EQ(ui.Raycast(glm::vec2(1020, 20) * k), button);
}

// A widget switched off in the middle of a drag stops catching the pointer at once: the
// drag's receiver keeps the press, and what shows below it is now under the pointer.
TEST_F(Raycast, AWidgetSwitchedOffMidDragIsNoLongerUnderThePointer) {
  auto& ui = scene.System<engine::UISystem>();
  SceneObject* top = panels.back();  // the last grandchild of the front panel
  const glm::vec2 at = top->Find<engine::Image>()->screenRect().center();
  const int64_t f = NextFrame();
  Down(f, at);
  Move(f + 1, at + glm::vec2(1, 0));
  Move(f + 2, at + glm::vec2(2, 0));
  RunTo(f);
  EXPECT_EQ(ui.hovered(), top);
  RunTo(f + 1);
  top->SetSwitchedOn(false);
  RunTo(f + 2);
  SceneObject* below = WalkTree(*canvasObject, at + glm::vec2(2, 0));
  ASSERT_NE(below, nullptr);
  EXPECT_NE(below, top);
  EXPECT_EQ(ui.hovered(), below);
  top->SetSwitchedOn(true);
  EXPECT_EQ(ui.Raycast(at + glm::vec2(2, 0)), top) << "and catches it again once back";
}

}  // namespace
