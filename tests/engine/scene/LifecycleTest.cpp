/*
 * Pins down the order in which components hear that they wake, start, update, sleep and are
 * destroyed. Spy components write their name and the hook into one log, and the tests compare that
 * log with the exact sequence expected, usually after clearing the entries made while setting up.
 * Time moves only when a test runs a frame. The cases cover switching objects on and off, hooks
 * that switch off or destroy their own object, building from templates, delayed destruction, scene
 * teardown and changes of parent.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/FrameLoop.h"
#include "tests/support/Spy.h"

using engine::Scene;
using engine::SceneObject;
using testing::ElementsAre;
using testing_support::Spy;

namespace {

class Lifecycle : public ::testing::Test {
protected:
  void Frame() { loop.Frame(1.0f / 30); }
  std::vector<std::string> log;  // outlives the scene, whose teardown still writes to it
  Scene scene;
  // Declared after the scene it is built on, so it is destroyed before it.
  engine::FrameLoop loop{scene};
};

TEST_F(Lifecycle, ActivationNotifiesParentFirstAndDeactivationChildrenFirst) {
  SceneObject* root = scene.CreateObject("root");
  // Switched off before the spies are added, so the whole tree wakes later in a single walk.
  root->SetSwitchedOn(false);
  SceneObject* a = root->AddChild("a");
  SceneObject* b = root->AddChild("b");
  root->Add<Spy>(log, "root");
  a->Add<Spy>(log, "a1");
  a->Add<Spy>(log, "a2");
  b->Add<Spy>(log, "b");
  EXPECT_TRUE(log.empty()) << "nothing runs for an inactive object";

  root->SetSwitchedOn(true);
  EXPECT_THAT(log, ElementsAre("root:OnFirstWake", "root:OnWake", "a1:OnFirstWake", "a1:OnWake", "a2:OnFirstWake",
                               "a2:OnWake", "b:OnFirstWake", "b:OnWake"));
  log.clear();
  root->SetSwitchedOn(false);
  // The exact reverse of the waking order, also between siblings and between two components of one
  // object.
  EXPECT_THAT(log, ElementsAre("b:OnSleep", "a2:OnSleep", "a1:OnSleep", "root:OnSleep"));
  log.clear();
  root->SetSwitchedOn(true);
  EXPECT_THAT(log, ElementsAre("root:OnWake", "a1:OnWake", "a2:OnWake", "b:OnWake")) << "OnFirstWake only once";
}

TEST_F(Lifecycle, SameValueSetSwitchedOnDoesNothingAndInactiveChildStaysQuiet) {
  SceneObject* root = scene.CreateObject("root");
  SceneObject* child = root->AddChild("child");
  child->SetSwitchedOn(false);
  child->Add<Spy>(log, "child");
  root->Add<Spy>(log, "root");
  log.clear();
  // The root is already on, so this call changes nothing and no hook may run.
  root->SetSwitchedOn(true);
  EXPECT_TRUE(log.empty());
  root->SetSwitchedOn(false);
  root->SetSwitchedOn(true);
  EXPECT_THAT(log, ElementsAre("root:OnSleep", "root:OnWake"));
  // The child's own switch is still off, and switching the parent on does not override it.
  EXPECT_FALSE(child->liveInTree());
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndNothingRunsWhileInactive) {
  SceneObject* o = scene.CreateObject("o");
  o->Add<Spy>(log, "o");
  // Drops the waking entries, which come as soon as the component is added; Start waits for the
  // first frame.
  log.clear();
  Frame();
  Frame();
  EXPECT_THAT(log, ElementsAre("o:Start", "o:Update", "o:AfterUpdate", "o:Update", "o:AfterUpdate"));
  log.clear();
  o->SetSwitchedOn(false);
  Frame();
  o->SetSwitchedOn(true);
  Frame();
  // The frame run while the object was off leaves no entry, and waking again brings no second
  // Start.
  EXPECT_THAT(log, ElementsAre("o:OnSleep", "o:OnWake", "o:Update", "o:AfterUpdate"));
}

// A component that deactivates its own object from OnWake: the walk must not call
// the later siblings' OnWake, and every OnWake must pair with one OnSleep.
class SelfDeactivator : public engine::Component {
public:
  void OnWake() override { object().SetSwitchedOn(false); }
};

TEST_F(Lifecycle, HookThatDeactivatesDuringTheWalkKeepsHooksPaired) {
  SceneObject* o = scene.CreateObject("o");
  o->SetSwitchedOn(false);
  o->Add<Spy>(log, "first");
  o->Add<SelfDeactivator>();
  o->Add<Spy>(log, "last");
  o->SetSwitchedOn(true);
  // The first spy had already woken when the object went off, so it gets its OnSleep. The last had
  // not, so it gets neither call.
  EXPECT_THAT(log, ElementsAre("first:OnFirstWake", "first:OnWake", "first:OnSleep")) << "last never wakes";
  EXPECT_FALSE(o->switchedOn());
}

// A component that destroys its own object at once from one of its per-frame calls.
class SelfDestroyer : public engine::Component {
public:
  explicit SelfDestroyer(bool late) : late_(late) {}
  void Update() override {
    // Nothing follows this call in the method, because the component goes away together with its
    // object.
    if (!late_) scene().DestroyAtOnce(&object());
  }
  void AfterUpdate() override {
    if (late_) scene().DestroyAtOnce(&object());
  }

private:
  bool late_;
};

TEST_F(Lifecycle, AnObjectDestroyedAtOnceFromItsOwnPerFrameCallIsNotTouchedAgain) {
  for (const bool late : {false, true}) {
    // Created ahead of o, so the frame still has o to call after this object has destroyed itself.
    scene.CreateObject("doomed")->Add<SelfDestroyer>(late);
    SceneObject* o = scene.CreateObject("o");
    o->Add<Spy>(log, "o");
    log.clear();
    Frame();
    Frame();
    EXPECT_THAT(log, ElementsAre("o:Start", "o:Update", "o:AfterUpdate", "o:Update", "o:AfterUpdate")) << late;
    // Removes o so that its spy adds nothing to the log of the second pass.
    scene.DestroyAtOnce(o);
  }
}

TEST_F(Lifecycle, BuildingActiveAndInactiveTemplates) {
  // The function fills in a root object each time the template is built. The last argument of
  // Register, false for the second template, makes its objects start switched off.
  scene.resources.Register("Prefabs/Active", [&](SceneObject& root) {
    root.Add<Spy>(log, "active");
    root.AddChild("kid")->Add<Spy>(log, "kid");
  });
  scene.resources.Register(
      "Prefabs/Inactive", [&](SceneObject& root) { root.Add<Spy>(log, "inactive"); }, false);

  SceneObject* a = engine::BuildObject(engine::Resources::Load("Prefabs/Active"));
  ASSERT_NE(a, nullptr);
  // The object is named after the last part of the template's path.
  EXPECT_EQ(a->name, "Active");
  EXPECT_THAT(log, ElementsAre("active:OnFirstWake", "active:OnWake", "kid:OnFirstWake", "kid:OnWake"));
  log.clear();
  SceneObject* b = engine::BuildObject(engine::Resources::Load("Prefabs/Inactive"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(b->switchedOn());

  // A copy of an object takes its template, placement and active state.
  a->transform.localPosition = {1, 2, 3};
  a->SetSwitchedOn(false);
  log.clear();
  // The source is off by now, so the copy is off too and neither its spy nor the one on its child
  // wakes.
  SceneObject* copy = engine::BuildObject(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->switchedOn());
  EXPECT_EQ(copy->transform.localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->childCount(), 1u);
  EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, MissingTemplateGivesNothingAndADebugLine) {
  scene.log.SetDebugEnabled(true);
  scene.log.StartCapture();
  // The empty sink swallows the output; the captured lines are what Contains searches.
  scene.log.SetSink([](auto, auto) {});
  EXPECT_EQ(engine::Resources::Load("Prefabs/Nope"), nullptr);
  // Building from a null template gives null as well, so a failed Load can be passed straight on.
  EXPECT_EQ(engine::BuildObject(engine::Resources::Load("Prefabs/Nope")), nullptr);
  EXPECT_TRUE(scene.log.Contains("Prefabs/Nope"));
}

TEST_F(Lifecycle, DestroyWithDelayRemovesAtTheEndOfTheDueFrame) {
  SceneObject* o = scene.CreateObject("o");
  o->Add<Spy>(log, "o");
  SceneObject* child = o->AddChild("child");
  child->Add<Spy>(log, "child");
  auto handle = o->ref();
  auto childHandle = child->ref();
  Frame();
  log.clear();
  // One frame has run, so the time is 0.033 and the object falls due at 0.133, three frames on.
  scene.Destroy(o, 0.1f);
  Frame();  // t = 0.067
  Frame();
  EXPECT_TRUE(handle) << "not yet due";
  log.clear();
  Frame();  // t = 0.133: the frame runs whole, then the object goes
  // Both objects still get their updates and late calls. Then the whole tree sleeps, children
  // first, and only after that come the OnDestroy calls, again children first.
  EXPECT_THAT(log, ElementsAre("o:Update", "child:Update", "o:AfterUpdate", "child:AfterUpdate", "child:OnSleep",
                               "o:OnSleep", "child:OnDestroy", "o:OnDestroy"));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(Lifecycle, TeardownSwitchesEveryRootOffBeforeAnyIsDestroyed) {
  {
    Scene ending;
    ending.CreateObject("menu")->Add<Spy>(log, "menu");
    SceneObject* services = ending.CreateObject("services");
    services->Add<Spy>(log, "services");
    services->AddChild("panel")->Add<Spy>(log, "panel");
    // The loop is a temporary that ends with this line, while the scene ends at the closing brace
    // below.
    engine::FrameLoop{ending}.Frame(1.0f / 30);
    log.clear();
  }
  // The menu's OnSleep may still call the services: nothing is destroyed until all are off.
  EXPECT_THAT(log, ElementsAre("panel:OnSleep", "services:OnSleep", "menu:OnSleep", "panel:OnDestroy",
                               "services:OnDestroy", "menu:OnDestroy"));
}

TEST_F(Lifecycle, ChildrenByIndexAndReparenting) {
  SceneObject* a = scene.CreateObject("a");
  SceneObject* b = scene.CreateObject("b");
  a->transform.localPosition = {10, 0, 0};
  b->transform.localPosition = {0, 5, 0};
  // With true the object keeps its place in the world: b stays at (0, 5, 0) although its parent is
  // at (10, 0, 0).
  b->SetParent(a, true);
  EXPECT_EQ(a->Child(0), b);
  // An index past the last child gives null.
  EXPECT_EQ(a->Child(1), nullptr);
  EXPECT_NEAR(glm::distance(b->transform.position(), glm::vec3(0, 5, 0)), 0, 1e-5);
  SceneObject* c = scene.CreateObject("c");
  c->transform.localPosition = {1, 1, 1};
  // With false the local position is kept instead, so (1, 1, 1) under a parent at (10, 0, 0)
  // becomes (11, 1, 1) in the world.
  c->SetParent(a, false);
  EXPECT_NEAR(glm::distance(c->transform.position(), glm::vec3(11, 1, 1)), 0, 1e-5);
  a->SetSwitchedOn(false);
  EXPECT_FALSE(b->liveInTree());
  // The switch of b itself was never turned off; it was quiet only through its parent, so it is
  // live again once detached.
  b->SetParent(nullptr);
  EXPECT_TRUE(b->liveInTree());
}

}  // namespace
