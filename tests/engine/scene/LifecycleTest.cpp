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
  engine::FrameLoop loop{scene};
};

TEST_F(Lifecycle, ActivationNotifiesParentFirstAndDeactivationChildrenFirst) {
  SceneObject* root = scene.CreateObject("root");
  root->SetActive(false);
  SceneObject* a = root->AddChild("a");
  SceneObject* b = root->AddChild("b");
  root->AddComponent<Spy>(log, "root");
  a->AddComponent<Spy>(log, "a1");
  a->AddComponent<Spy>(log, "a2");
  b->AddComponent<Spy>(log, "b");
  EXPECT_TRUE(log.empty()) << "nothing runs for an inactive object";

  root->SetActive(true);
  EXPECT_THAT(log, ElementsAre("root:Awake", "root:OnEnable", "a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable",
                               "b:Awake", "b:OnEnable"));
  log.clear();
  root->SetActive(false);
  EXPECT_THAT(log, ElementsAre("b:OnDisable", "a2:OnDisable", "a1:OnDisable", "root:OnDisable"));
  log.clear();
  root->SetActive(true);
  EXPECT_THAT(log, ElementsAre("root:OnEnable", "a1:OnEnable", "a2:OnEnable", "b:OnEnable")) << "Awake only once";
}

TEST_F(Lifecycle, SameValueSetActiveDoesNothingAndInactiveChildStaysQuiet) {
  SceneObject* root = scene.CreateObject("root");
  SceneObject* child = root->AddChild("child");
  child->SetActive(false);
  child->AddComponent<Spy>(log, "child");
  root->AddComponent<Spy>(log, "root");
  log.clear();
  root->SetActive(true);
  EXPECT_TRUE(log.empty());
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_THAT(log, ElementsAre("root:OnDisable", "root:OnEnable"));
  EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(Lifecycle, StartRunsOnceBeforeTheFirstUpdateAndNothingRunsWhileInactive) {
  SceneObject* o = scene.CreateObject("o");
  o->AddComponent<Spy>(log, "o");
  log.clear();
  Frame();
  Frame();
  EXPECT_THAT(log, ElementsAre("o:Start", "o:Update", "o:LateUpdate", "o:Update", "o:LateUpdate"));
  log.clear();
  o->SetActive(false);
  Frame();
  o->SetActive(true);
  Frame();
  EXPECT_THAT(log, ElementsAre("o:OnDisable", "o:OnEnable", "o:Update", "o:LateUpdate"));
}

// A component that deactivates its own object from OnEnable: the walk must not call
// the later siblings' OnEnable, and every OnEnable must pair with one OnDisable.
class SelfDeactivator : public engine::Component {
public:
  void OnEnable() override { object().SetActive(false); }
};

TEST_F(Lifecycle, HookThatDeactivatesDuringTheWalkKeepsHooksPaired) {
  SceneObject* o = scene.CreateObject("o");
  o->SetActive(false);
  o->AddComponent<Spy>(log, "first");
  o->AddComponent<SelfDeactivator>();
  o->AddComponent<Spy>(log, "last");
  o->SetActive(true);
  EXPECT_THAT(log, ElementsAre("first:Awake", "first:OnEnable", "first:OnDisable")) << "last never wakes";
  EXPECT_FALSE(o->activeSelf());
}

// A component that destroys its own object at once from one of its per-frame calls.
class SelfDestroyer : public engine::Component {
public:
  explicit SelfDestroyer(bool late) : late_(late) {}
  void Update() override {
    if (!late_) scene().DestroyImmediate(&object());
  }
  void LateUpdate() override {
    if (late_) scene().DestroyImmediate(&object());
  }

private:
  bool late_;
};

TEST_F(Lifecycle, AnObjectDestroyedAtOnceFromItsOwnPerFrameCallIsNotTouchedAgain) {
  for (const bool late : {false, true}) {
    scene.CreateObject("doomed")->AddComponent<SelfDestroyer>(late);
    SceneObject* o = scene.CreateObject("o");
    o->AddComponent<Spy>(log, "o");
    log.clear();
    Frame();
    Frame();
    EXPECT_THAT(log, ElementsAre("o:Start", "o:Update", "o:LateUpdate", "o:Update", "o:LateUpdate")) << late;
    scene.DestroyImmediate(o);
  }
}

TEST_F(Lifecycle, BuildingActiveAndInactiveTemplates) {
  scene.resources.Register("Prefabs/Active", [&](SceneObject& root) {
    root.AddComponent<Spy>(log, "active");
    root.AddChild("kid")->AddComponent<Spy>(log, "kid");
  });
  scene.resources.Register(
      "Prefabs/Inactive", [&](SceneObject& root) { root.AddComponent<Spy>(log, "inactive"); }, false);

  SceneObject* a = engine::BuildObject(engine::Resources::Load("Prefabs/Active"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "Active");
  EXPECT_THAT(log, ElementsAre("active:Awake", "active:OnEnable", "kid:Awake", "kid:OnEnable"));
  log.clear();
  SceneObject* b = engine::BuildObject(engine::Resources::Load("Prefabs/Inactive"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(b->activeSelf());

  // A copy of an object takes its template, placement and active state.
  a->transform.localPosition = {1, 2, 3};
  a->SetActive(false);
  log.clear();
  SceneObject* copy = engine::BuildObject(a);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform.localPosition, glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->childCount(), 1u);
  EXPECT_TRUE(log.empty());
}

TEST_F(Lifecycle, MissingTemplateGivesNothingAndADebugLine) {
  scene.log.SetDebugEnabled(true);
  scene.log.StartCapture();
  scene.log.SetSink([](auto, auto) {});
  EXPECT_EQ(engine::Resources::Load("Prefabs/Nope"), nullptr);
  EXPECT_EQ(engine::BuildObject(engine::Resources::Load("Prefabs/Nope")), nullptr);
  EXPECT_TRUE(scene.log.Contains("Prefabs/Nope"));
}

TEST_F(Lifecycle, DestroyWithDelayRemovesAtTheEndOfTheDueFrame) {
  SceneObject* o = scene.CreateObject("o");
  o->AddComponent<Spy>(log, "o");
  SceneObject* child = o->AddChild("child");
  child->AddComponent<Spy>(log, "child");
  auto handle = o->ref();
  auto childHandle = child->ref();
  Frame();
  log.clear();
  scene.Destroy(o, 0.1f);
  Frame();  // t = 0.067
  Frame();
  EXPECT_TRUE(handle) << "not yet due";
  log.clear();
  Frame();  // t = 0.133: the frame runs whole, then the object goes
  EXPECT_THAT(log, ElementsAre("o:Update", "child:Update", "o:LateUpdate", "child:LateUpdate", "child:OnDisable",
                               "o:OnDisable", "child:OnDestroy", "o:OnDestroy"));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(Lifecycle, TeardownSwitchesEveryRootOffBeforeAnyIsDestroyed) {
  {
    Scene ending;
    ending.CreateObject("menu")->AddComponent<Spy>(log, "menu");
    SceneObject* services = ending.CreateObject("services");
    services->AddComponent<Spy>(log, "services");
    services->AddChild("panel")->AddComponent<Spy>(log, "panel");
    engine::FrameLoop{ending}.Frame(1.0f / 30);
    log.clear();
  }
  // The menu's OnDisable may still call the services: nothing is destroyed until all are off.
  EXPECT_THAT(log, ElementsAre("panel:OnDisable", "services:OnDisable", "menu:OnDisable", "panel:OnDestroy",
                               "services:OnDestroy", "menu:OnDestroy"));
}

TEST_F(Lifecycle, ChildrenByIndexAndReparenting) {
  SceneObject* a = scene.CreateObject("a");
  SceneObject* b = scene.CreateObject("b");
  a->transform.localPosition = {10, 0, 0};
  b->transform.localPosition = {0, 5, 0};
  b->SetParent(a, true);
  EXPECT_EQ(a->Child(0), b);
  EXPECT_EQ(a->Child(1), nullptr);
  EXPECT_NEAR(glm::distance(b->transform.position(), glm::vec3(0, 5, 0)), 0, 1e-5);
  SceneObject* c = scene.CreateObject("c");
  c->transform.localPosition = {1, 1, 1};
  c->SetParent(a, false);
  EXPECT_NEAR(glm::distance(c->transform.position(), glm::vec3(11, 1, 1)), 0, 1e-5);
  a->SetActive(false);
  EXPECT_FALSE(b->activeInHierarchy());
  b->SetParent(nullptr);
  EXPECT_TRUE(b->activeInHierarchy());
}

}  // namespace
