/*
 * Checks how an object finds its components by class, and which components get the per-frame
 * calls. The lookup test builds empty classes in a small hierarchy and compares the pointers found
 * with those that Add returned. The frame test uses components that append to one shared vector,
 * so the order of its entries is the order of the calls. That vector is declared before the scene,
 * and so outlives the components that refer to it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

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
// With two bases, the Rolls part need not lie at the address of the Round part, so the lookup has
// to return a properly cast pointer.
class Ball : public Round, public Rolls {};

TEST(ComponentLookup, FindsTheFirstComponentThatIsOfTheClassAskedFor) {
  Scene scene;
  SceneObject* o = scene.CreateObject("o");
  auto* square = o->Add<Square>();
  auto* wheel = o->Add<Wheel>();
  auto* round = o->Add<Round>();
  auto* ball = o->Add<Ball>();
  // Asked twice: the second answer comes from what the first one learnt.
  for (int pass = 0; pass < 2; ++pass) {
    // The square was added first and is a Shape, so it wins here. For Round it is passed over, and
    // the wheel, of a derived class, comes before the plain Round.
    EXPECT_EQ(o->Find<Shape>(), square) << pass;
    EXPECT_EQ(o->Find<Round>(), wheel) << pass;
    EXPECT_EQ(o->Find<Wheel>(), wheel) << pass;
    EXPECT_EQ(o->Find<Ball>(), ball) << pass;
    EXPECT_EQ(o->Find<Rolls>(), static_cast<Rolls*>(ball)) << pass;
    std::vector<Round*> rounds;
    o->FindAllInTree(rounds);
    EXPECT_THAT(rounds, ElementsAre(wheel, round, ball)) << pass;
  }
  SceneObject* plain = scene.CreateObject("plain");
  plain->Add<Square>();
  EXPECT_EQ(plain->Find<Round>(), nullptr);
  EXPECT_EQ(plain->Find<Rolls>(), nullptr);
}

// Writes which per-frame calls it gets.
class Calls : public Component {
public:
  explicit Calls(std::vector<std::string>& log, std::string name = "") : log_(log), name_(std::move(name)) {}

protected:
  std::vector<std::string>& log_;
  std::string name_;
};
class UpdatesOnly : public Calls {
public:
  using Calls::Calls;
  void Update() override { log_.push_back(name_ + "update"); }
};
class LateOnly : public Calls {
public:
  using Calls::Calls;
  void AfterUpdate() override { log_.push_back(name_ + "late"); }
};

TEST(ComponentLookup, EachPerFrameCallKeepsGoingToTheComponentsThatHaveIt) {
  std::vector<std::string> log;
  Scene scene;
  engine::FrameLoop loop(scene);
  SceneObject* o = scene.CreateObject("o");
  // Overrides neither per-frame call, so it must leave no entry in the log.
  o->Add<Calls>(log, "o:");
  o->Add<LateOnly>(log, "o:");
  o->Add<UpdatesOnly>(log, "o:");
  for (int i = 0; i < 3; ++i) loop.Frame(1.0f / 30);
  EXPECT_THAT(log, ElementsAre("o:update", "o:late", "o:update", "o:late", "o:update", "o:late"));

  // Switched off and on again, the object's components are called after those that went
  // live meanwhile, each call still going to the ones that have it.
  log.clear();
  SceneObject* p = scene.CreateObject("p");
  p->Add<UpdatesOnly>(log, "p:");
  p->Add<LateOnly>(log, "p:");
  p->SetSwitchedOn(false);
  SceneObject* q = scene.CreateObject("q");
  q->Add<Calls>(log, "q:");
  q->Add<UpdatesOnly>(log, "q:");
  q->Add<LateOnly>(log, "q:");
  loop.Frame(1.0f / 30);
  o->SetSwitchedOn(false);
  o->SetSwitchedOn(true);
  p->SetSwitchedOn(true);
  // Index 1 is q's UpdatesOnly; with it disabled, q adds just its late entry below.
  for (size_t i = 0; i < q->components().size(); ++i) q->components()[i]->enabled = i != 1;
  log.clear();
  loop.Frame(1.0f / 30);
  // The updates of all objects come before the late calls. Both o and p went live again after q,
  // with o first, which gives q, o, p among the late entries.
  EXPECT_THAT(log, ElementsAre("o:update", "p:update", "q:late", "o:late", "p:late"));
}

}  // namespace
