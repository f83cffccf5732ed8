#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

using engine::PointerEvent;
using testing::ElementsAre;

namespace {

// Writes "name:down@x,y" and the like for every pointer event it receives.
class Recorder : public engine::Component,
                 public engine::IPressDown,
                 public engine::IPressDrag,
                 public engine::IPressUp {
public:
  Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnPressDown(const PointerEvent& e) override { Note("down", e); }
  void OnPressDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnPressUp(const PointerEvent& e) override { Note("up", e); }
  PointerEvent last;

private:
  void Note(const char* what, const PointerEvent& e) {
    last = e;
    log_.push_back(name_ + ":" + what + "@" + std::to_string(int(e.position.x)) + "," +
                   std::to_string(int(e.position.y)));
  }
  std::vector<std::string>& log_;
  std::string name_;
};

class PointerEvents : public ui_test::UIFixture {
protected:
  PointerEvents() {
    back = Panel(*canvasObject, "back", {0, 0}, {600, 600});
    back->Add<Recorder>(log, "back");
    front = Panel(*canvasObject, "front", {300, 300}, {600, 600});  // later sibling: on top
    front->Add<Recorder>(log, "front");
    Panel(*front, "label", {400, 400}, {100, 100});  // no handler of its own
    engine::SceneObject* under = Panel(*canvasObject, "under", {0, 1000}, {300, 300});
    under->Add<Recorder>(log, "under");
    Panel(*canvasObject, "blocker", {0, 1000}, {300, 300});  // an image without handlers, on top
  }
  engine::SceneObject* back = nullptr;
  engine::SceneObject* front = nullptr;
  std::vector<std::string> log;
};

TEST_F(PointerEvents, OnlyTheTopmostTargetUnderThePointerReceivesTheDown) {
  struct Case {
    glm::vec2 point;
    const char* receiver;  // nullptr: nobody
  };
  const Case cases[] = {
      {{100, 100}, "back"},    // only the back panel
      {{400, 400}, "front"},   // where both overlap
      {{750, 750}, "front"},   // through its child, the nearest ancestor with a handler
      {{150, 1150}, nullptr},  // the blocker on top has no handler and swallows it
      {{1000, 1800}, nullptr},
  };
  for (const Case& c : cases) {
    log.clear();
    Tap(c.point, c.point);
    if (c.receiver) {
      const std::string at = "@" + std::to_string(int(c.point.x)) + "," + std::to_string(int(c.point.y));
      EXPECT_THAT(log, ElementsAre(c.receiver + (":down" + at), c.receiver + (":up" + at)));
    } else {
      EXPECT_TRUE(log.empty()) << c.point.x << "," << c.point.y;
    }
  }

  // Switched off, the front panel no longer hides the back one.
  front->SetSwitchedOn(false);
  log.clear();
  Tap({400, 400}, {400, 400});
  EXPECT_THAT(log, ElementsAre("back:down@400,400", "back:up@400,400"));
}

TEST_F(PointerEvents, DragAndUpStayWithTheReceiverOfTheDown) {
  const int64_t f = NextFrame();
  Down(f, {400, 400});
  Move(f + 1, {100, 100});   // over the back panel now
  Move(f + 2, {2000, 100});  // off everything
  RunTo(f + 3);              // held without moving: no drag
  Up(f + 4, {2000, 100});
  RunTo(f + 4);
  EXPECT_THAT(log, ElementsAre("front:down@400,400", "front:drag@100,100", "front:drag@2000,100", "front:up@2000,100"));
  const PointerEvent& e = front->Find<Recorder>()->last;
  EXPECT_EQ(e.pressPosition, glm::vec2(400, 400));
  EXPECT_EQ(e.hit, nullptr) << "released over nothing";
}

TEST_F(PointerEvents, AReleaseAndANewPressInOneFrameEndTheOldPressFirst) {
  const int64_t f = NextFrame();
  Down(f, {400, 400});
  Up(f + 1, {400, 400});
  Down(f + 1, {100, 100});
  Up(f + 2, {100, 100});
  RunTo(f + 2);
  EXPECT_THAT(log, ElementsAre("front:down@400,400", "front:up@100,100", "back:down@100,100", "back:up@100,100"));
}

// A click's listeners run in the input phase, before the per-frame calls of the frame in
// which the finger lifted, even when the UI was set up before anything asked for Input.
class ClickWatcher : public engine::Component {
public:
  explicit ClickWatcher(const int& clicks) : clicks_(clicks) {}
  void Update() override { seen.push_back(clicks_); }
  std::vector<int> seen;

private:
  const int& clicks_;
};

TEST(PointerEventOrder, ClicksArriveBeforeUpdateOfTheSameFrame) {
  engine::Scene scene;
  engine::SceneObject* root = scene.CreateObject("Canvas");
  root->Add<engine::Canvas>();  // asks for the UI system before Input exists
  engine::SceneObject* o = engine::CreateUIObject(*root, "button");
  o->Add<engine::Image>();
  int clicks = 0;
  o->Add<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  auto* watcher = scene.CreateObject("watcher")->Add<ClickWatcher>(clicks);

  auto& input = scene.System<engine::Input>();
  engine::ScriptedInput script(scene.time);
  input.SetSource(&script);
  const glm::vec2 centre = input.screenSize * 0.5f;
  script.Add({1, ui_test::Kind::PointerDown, centre, {}, 0});
  script.Add({2, ui_test::Kind::PointerUp, centre, {}, 0});
  engine::FrameLoop loop(scene);
  loop.Frame(1.0f / 30);
  loop.Frame(1.0f / 30);
  EXPECT_THAT(watcher->seen, ElementsAre(0, 1));
  input.SetSource(nullptr);
}

}  // namespace
