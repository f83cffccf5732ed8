#include <gtest/gtest.h>

#include "tests/engine/ui/UIFixture.h"

using engine::Canvas;
using engine::UiRect;

namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

struct ScaleCase {
  glm::vec2 screen;
  Canvas::ScaleMode mode;
  float match;
  float scale;
  glm::vec2 canvasSize;
};

class CanvasScaling : public ui_test::UIFixture, public ::testing::WithParamInterface<ScaleCase> {};

// Whatever the screen, a widget pinned to the upper right corner touches that corner and a
// centred one sits in the middle at its scaled size.
TEST_P(CanvasScaling, ScalesTheReferenceLayoutToTheScreen) {
  const ScaleCase& c = GetParam();
  input.screenSize = c.screen;
  canvas->scaleMode = c.mode;
  canvas->matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
  ExpectNear(canvas->size(), c.canvasSize, "canvas size");

  auto* corner = engine::CreateUIObject(*canvasObject, "corner")->Find<UiRect>();
  corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
  corner->sizeOverAnchors = {100, 50};
  ExpectNear(corner->screenRect().max, c.screen, "corner widget's upper right");
  ExpectNear(corner->screenRect().size(), glm::vec2(100, 50) * c.scale, "corner widget's size");

  auto* centred = engine::CreateUIObject(*canvasObject, "centred")->Find<UiRect>();
  ExpectNear(centred->screenRect().center(), c.screen * 0.5f, "centred widget");

  const glm::vec2 pixel{123, 456};
  ExpectNear(canvas->CanvasToScreen(canvas->ScreenToCanvas(pixel)), pixel, "pixel round trip");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(ScaleCase{{540, 960}, Canvas::ScaleMode::Expand, 0, 0.5f, {1080, 1920}},
                      ScaleCase{{1080, 1920}, Canvas::ScaleMode::Expand, 0, 1.0f, {1080, 1920}},
                      // Landscape: the whole 1920-unit height fits, the canvas widens.
                      ScaleCase{{1920, 1080}, Canvas::ScaleMode::Expand, 0, 0.5625f, {3413.333f, 1920}},
                      ScaleCase{
                          {1920, 1080}, Canvas::ScaleMode::BlendWidthAndHeight, 0, 1920.0f / 1080, {1080, 607.5f}},
                      ScaleCase{{1920, 1080}, Canvas::ScaleMode::BlendWidthAndHeight, 0.5f, 1.0f, {1920, 1080}},
                      ScaleCase{{1920, 1080}, Canvas::ScaleMode::BlendWidthAndHeight, 1, 0.5625f, {3413.333f, 1920}},
                      ScaleCase{{540, 960}, Canvas::ScaleMode::BlendWidthAndHeight, 0.5f, 0.5f, {1080, 1920}}));

class LocalPoint : public ui_test::UIFixture {
protected:
  LocalPoint() : UIFixture({540, 960}) {  // half the reference: 2 canvas units a pixel
    panel = engine::CreateUIObject(*canvasObject, "panel")->Find<UiRect>();
    panel->anchorMin = panel->anchorMax = {0, 1};  // pinned to the upper left corner
    panel->pivot = {0.25f, 1};
    panel->sizeOverAnchors = {400, 200};
    panel->anchorOffset = {100, -300};  // pivot at canvas (100, 1620)
  }
  UiRect* panel = nullptr;
};

TEST_F(LocalPoint, ScreenPointsConvertAroundANonCentredPivot) {
  const engine::Rect local = panel->rect();
  ExpectNear(local.min, {-100, -200}, "local min");
  ExpectNear(local.max, {300, 0}, "local max");
  ExpectNear(panel->canvasRect().min, {0, 1420}, "canvas min");
  ExpectNear(panel->screenRect().max, {200, 810}, "screen max");

  struct Case {
    glm::vec2 screen;
    glm::vec2 local;
    bool inside;
  };
  const Case cases[] = {
      {{50, 810}, {0, 0}, false},        // the pivot itself, on the upper edge (which is outside)
      {{50, 760}, {0, -100}, true},      // below the pivot
      {{0, 710}, {-100, -200}, true},    // lower left corner belongs to the rectangle
      {{200, 760}, {300, -100}, false},  // right edge does not
      {{300, 100}, {500, -1420}, false},
  };
  for (const Case& c : cases) {
    glm::vec2 p;
    ASSERT_TRUE(panel->ScreenPointToLocalPoint(c.screen, p));
    ExpectNear(p, c.local, "local point");
    EXPECT_EQ(panel->Contains(c.screen), c.inside) << c.screen.x << "," << c.screen.y;
  }
}

TEST_F(LocalPoint, NestedStretchedChildAndScaleFollowTheParentChain) {
  auto* child = engine::CreateUIObject(panel->object(), "child")->Find<UiRect>();
  child->anchorMin = {0, 0};
  child->anchorMax = {1, 1};
  child->sizeOverAnchors = {-20, -20};  // 10 units inside the panel on every side
  ExpectNear(child->size(), {380, 180}, "stretched size");
  ExpectNear(child->canvasRect().min, {10, 1430}, "stretched child");

  // A scale of 2 on the panel doubles it around its pivot, child included.
  panel->object().transform.localScale = {2, 2, 1};
  ExpectNear(child->canvasRect().min, {100 - 2 * 90, 1620 - 2 * 190}, "scaled child");
  glm::vec2 p;
  ASSERT_TRUE(child->ScreenPointToLocalPoint(child->screenRect().center(), p));
  ExpectNear(p, child->rect().center(), "centre round trip");

  // A zero scale leaves nothing to hit: the conversion fails and the output is untouched.
  panel->object().transform.localScale = {0, 1, 1};
  p = {7, 7};
  EXPECT_FALSE(child->ScreenPointToLocalPoint({50, 760}, p));
  EXPECT_EQ(p, glm::vec2(7, 7));
  EXPECT_FALSE(child->Contains({50, 760}));
}

TEST_F(LocalPoint, SetLocalPositionMovesThePivotInTheParentsSpace) {
  auto* child = engine::CreateUIObject(panel->object(), "child")->Find<UiRect>();
  child->anchorMin = child->anchorMax = {1, 0};
  child->pivot = {0, 0};
  child->SetLocalPosition({20, -30});
  ExpectNear(child->localPosition(), {20, -30}, "local position");
  ExpectNear(child->canvasRect().min, {120, 1590}, "placed child");
}

TEST_F(LocalPoint, AScreenWithoutSizeConvertsNothing) {
  input.screenSize = {0, 0};
  EXPECT_EQ(canvas->scaleFactor(), 0.0f);
  glm::vec2 p;
  EXPECT_FALSE(panel->ScreenPointToLocalPoint({10, 10}, p));
}

}  // namespace
