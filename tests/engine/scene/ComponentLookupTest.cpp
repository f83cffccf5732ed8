/*
 * Looks up components by class, base class and unrelated interface, then checks which per-frame
 * calls reach components that override only some of them. The small class tree gives one object
 * several components that match the same request, so the order of adding decides the answer.
 * Lookups are repeated because a remembered answer must equal the first one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/time/FrameLoop.h"

using engine::Component;
using engine::Scene;
using engine::SceneObject;
using testing::ElementsAre;

namespace {

class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
class Wheel : public Round {};
// Not a component: found by a cast.
class Rolls {
public:
  virtual ~Rolls() = default;
};
// Rolls is a second base, so its address inside a Ball can differ from the component's; the lookup
// must return the adjusted pointer.
class Ball : public Round, public Rolls {};

TEST(ComponentLookup, FindsTheFirstComponentThatIsOfTheClassAskedFor) {
  Scene scene;
  SceneObject* o = scene.CreateObject("o");
  auto* square = o->AddComponent<Square>();
  auto* wheel = o->AddComponent<Wheel>();
  auto* round = o->AddComponent<Round>();
  auto* ball = o->AddComponent<Ball>();
  // Asked twice: the second answer comes from what the first one learnt.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(o->GetComponent<Shape>(), square) << pass;
    // wheel was added before round and is a Round by inheritance, so it comes first.
    EXPECT_EQ(o->GetComponent<Round>(), wheel) << pass;
    EXPECT_EQ(o->GetComponent<Wheel>(), wheel) << pass;
    EXPECT_EQ(o->GetComponent<Ball>(), ball) << pass;
    EXPECT_EQ(o->GetComponent<Rolls>(), static_cast<Rolls*>(ball)) << pass;
    std::vector<Round*> rounds;
    o->GetComponentsInChildren(rounds);
    EXPECT_THAT(rounds, ElementsAre(wheel, round, ball)) << pass;
  }
  SceneObject* plain = scene.CreateObject("plain");
  plain->AddComponent<Square>();
  // What was learnt from the first object must not turn into a match here, where the sole
  // component is a Square.
  EXPECT_EQ(plain->GetComponent<Round>(), nullptr);
  EXPECT_EQ(plain->GetComponent<Rolls>(), nullptr);
}

// Writes which per-frame calls it gets.
class Calls : public Component {
public:
  // The log is held by reference, so it has to outlive the component; the test declares it before
  // the scene.
  explicit Calls(std::vector<std::string>& log) : log_(log) {}

protected:
  std::vector<std::string>& log_;
};
class UpdatesOnly : public Calls {
public:
  using Calls::Calls;
  void Update() override { log_.push_back("update"); }
};
class LateOnly : public Calls {
public:
  using Calls::Calls;
  void LateUpdate() override { log_.push_back("late"); }
};

TEST(ComponentLookup, EachPerFrameCallKeepsGoingToTheComponentsThatHaveIt) {
  std::vector<std::string> log;
  Scene scene;
  engine::FrameLoop loop(scene);
  SceneObject* o = scene.CreateObject("o");
  // This one overrides neither call and must add nothing to the log. LateOnly is added before
  // UpdatesOnly, yet "update" comes first in each frame, because the update pass precedes the late
  // one.
  o->AddComponent<Calls>(log);
  o->AddComponent<LateOnly>(log);
  o->AddComponent<UpdatesOnly>(log);
  for (int i = 0; i < 3; ++i) loop.Frame(1.0f / 30);
  EXPECT_THAT(log, ElementsAre("update", "late", "update", "late", "update", "late"));
}

}  // namespace
