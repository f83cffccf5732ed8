/*
 * Checks the animator by running whole frames of a scene and comparing what its events wrote down.
 * A test builds a definition of states, events and transitions, hands it to Make, changes flags or
 * calls Play, and steps time with Frames. Events made by Note record the frame they fired in, so
 * one journal shows order, timing and repeats together. The frame count runs on unless a test
 * resets it, so numbers expected late in a test include the earlier frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// Frames counts before it steps, so events of the first step are marked 1. Handlers from Note hold
// a pointer to this object and read the frame when they fire, not when they are made.
class AnimatorTest : public ::testing::Test {
public:
  void Frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) {
      ++frame;
      loop.Frame(dt);
    }
  }
  // An event that writes "<frame>:<label>" into the journal.
  AnimationEvent Note(float time, std::string label) {
    return {time, [this, label] { journal.push_back(std::to_string(frame) + ":" + label); }};
  }
  Animator* Make(AnimatorDefinition def, const char* name = "o") {
    object = scene.CreateObject(name);
    return object->Add<Animator>(std::move(def));
  }

  // Members are destroyed in reverse order, so the journal must be declared before the scene whose
  // handlers write to it.
  std::vector<std::string> journal;  // outlives the scene
  Scene scene;
  FrameLoop loop{scene};
  SceneObject* object = nullptr;
  int frame = 0;
};

struct EventCase {
  const char* label;
  float length;
  bool loop;
  std::vector<std::pair<float, const char*>> events;  // listed out of order on purpose
  float dt;
  int frames;
  const char* expected;  // "<frame>:<event>" in firing order
};

// Events of equal time keep their listed order, so b comes before c. An event fires in the frame
// whose span reaches its time: 0.25 at steps of 0.1 falls between 0.2 and 0.3, frame 3, and at
// 0.02 between 0.24 and 0.26, frame 13. In the last case a frame covers three and a third loops;
// the first ends at 0.333, past the loop start at 0.3 but before m at 0.35, which opens frame 2.
TEST_F(AnimatorTest, EventsFireOncePerPassAtTheirTimesInOrder) {
  const std::vector<std::pair<float, const char*>> once = {
      {1.0f, "end"}, {0.5f, "b"}, {0.25f, "a"}, {0.5f, "c"}, {0.0f, "start"}};
  const std::vector<std::pair<float, const char*>> cycle = {{0.1f, "e"}, {0.05f, "m"}, {0.0f, "s"}};
  const EventCase cases[] = {
      {"small frames", 1.0f, false, once, 0.1f, 15, "1:start 3:a 5:b 5:c 10:end"},
      // 25 x 0.02f falls short of 0.5 in float; the event still belongs to frame 25.
      {"frames summing short", 1.0f, false, once, 0.02f, 60, "1:start 13:a 25:b 25:c 50:end"},
      {"one frame covers several", 1.0f, false, once, 1.0f / 3, 6, "1:start 1:a 2:b 2:c 3:end"},
      // A frame that ends exactly on a loop boundary fires the end and the next loop's start.
      {"one loop a frame", 0.1f, true, cycle, 0.1f, 3, "1:s 1:m 1:e 1:s 2:m 2:e 2:s 3:m 3:e 3:s"},
      {"several loops a frame", 0.1f, true, cycle, 1.0f / 3, 2,
       "1:s 1:m 1:e 1:s 1:m 1:e 1:s 1:m 1:e 1:s "   // 0 .. 0.333
       "2:m 2:e 2:s 2:m 2:e 2:s 2:m 2:e 2:s 2:m"},  // .. 0.667
  };
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.label);
    journal.clear();
    frame = 0;
    AnimatorDefinition def;
    def.states.push_back({.name = "Clip", .length = c.length, .loop = c.loop});
    for (const auto& [time, label] : c.events) def.states[0].events.push_back(Note(time, label));
    Make(std::move(def));
    Frames(c.frames, c.dt);
    std::string fired;
    for (const std::string& line : journal) fired += (fired.empty() ? "" : " ") + line;
    EXPECT_EQ(fired, c.expected);
    // Without this the case's animator would go on running and write into the next one's journal.
    scene.DestroyAtOnce(object);
  }
}

TEST_F(AnimatorTest, NormalisedTimeWrapsWhenLoopingAndHoldsAtOneOtherwise) {
  AnimatorDefinition def;
  def.states = {{.name = "Loop", .length = 0.4f, .loop = true}, {.name = "Once", .length = 0.4f}};
  Animator* a = Make(std::move(def));
  EXPECT_EQ(a->stateName(), "Loop");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  // 0.5 s in a loop of 0.4 s is one and a quarter passes, leaving 0.25.
  Frames(5, 0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.25f, 1e-5f);
  a->Play("Once");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  Frames(3, 0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.75f, 1e-5f);
  Frames(3, 0.1f);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
}

// The character's controller: entry state, transitions from any state and from a named one.
TEST_F(AnimatorTest, FlagsSwitchStatesAtTheNextAdvance) {
  AnimatorDefinition def;
  // Idle is listed second, so starting in it shows that the entry name decides, not the list
  // order.
  def.entry = "Idle";
  def.states = {{.name = "Run", .length = 0.6f, .loop = true},
                {.name = "Idle", .length = 1.0f, .loop = true},
                {.name = "Dead", .length = 1.0f, .events = {Note(0.5f, "CallDead")}}};
  def.transitions = {{.to = "Dead", .flag = "isDead"},
                     {.from = "Dead", .to = "Idle", .flag = "isDead", .value = false},
                     {.to = "Idle", .flag = "isIdle"},
                     {.to = "Run", .flag = "isRun"}};
  Animator* a = Make(std::move(def));
  EXPECT_EQ(a->stateName(), "Idle");

  a->SetBool("isRun", true);
  EXPECT_TRUE(a->GetBool("isRun"));
  EXPECT_EQ(a->stateName(), "Idle") << "a flag takes effect when the animator advances";
  Frames(1, 0.1f);
  EXPECT_EQ(a->stateName(), "Run");
  // Run got 0.1 s in the frame that entered it, so two more make 0.3 of 0.6.
  Frames(2, 0.1f);
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f) << "a transition into the current state does not restart it";

  a->SetBool("isDead", true);
  a->SetBool("isRun", false);
  // Dead is entered in frame 4 and reaches 0.5 s in frame 8. The run goes on to 1.5 s, past the
  // clip's end, and isDead stays set, yet the event fires only once.
  Frames(15, 0.1f);
  EXPECT_EQ(a->stateName(), "Dead");
  EXPECT_THAT(journal, ElementsAre("8:CallDead")) << "entered at frame 4 with its first 0.1 s";

  a->SetBool("isDead", false);
  Frames(1, 0.1f);
  EXPECT_EQ(a->stateName(), "Idle");
}

TEST_F(AnimatorTest, PlayRestartsTheStateFromTimeZero) {
  AnimatorDefinition def;
  def.states = {{.name = "Empty", .length = 1.0f},
                {.name = "Deflect", .length = 0.5f, .events = {Note(0.0f, "flash"), Note(0.5f, "faded")}}};
  Animator* a = Make(std::move(def));
  a->Play("Deflect");
  EXPECT_EQ(a->stateName(), "Deflect");
  Frames(20, 0.1f);
  EXPECT_THAT(journal, ElementsAre("1:flash", "5:faded")) << "an ended clip fires nothing more";

  a->Play("Deflect");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  // The count goes on from 20. Frames 21 and 22 play 0.2 s, the restart fires flash again in 23,
  // and 0.5 s is reached in 27; the pass cut short has no faded.
  Frames(2, 0.1f);
  a->Play("Deflect");  // restarts the current state mid-clip too
  Frames(5, 0.1f);
  EXPECT_THAT(journal, ElementsAre("1:flash", "5:faded", "21:flash", "23:flash", "27:faded"));
}

TEST_F(AnimatorTest, BadNamesAreLoggedAndChangeNothing) {
  scene.log.SetSink([](Log::Level, std::string_view) {});
  scene.log.StartCapture();
  AnimatorDefinition def;
  // With no Walk to enter, the animator starts in Idle, the first state listed. Of the two
  // transitions only the one to the missing Sh00t is dropped.
  def.entry = "Walk";
  def.states = {{.name = "Idle", .loop = true}, {.name = "Shoot", .loop = true}};
  def.transitions = {{.to = "Sh00t", .flag = "Shoot"}, {.from = "Idle", .to = "Shoot", .flag = "Shoot"}};
  Animator* a = Make(std::move(def), "robot");
  EXPECT_TRUE(scene.log.Contains("entry state 'Walk' does not exist"));
  EXPECT_TRUE(scene.log.Contains("'any' -> 'Sh00t'"));
  EXPECT_EQ(a->stateName(), "Idle");

  a->Play("Deth");
  a->SetBool("Death", true);
  EXPECT_FALSE(a->GetBool("Death"));
  EXPECT_TRUE(scene.log.Contains("Animator on 'robot': no state 'Deth' to play"));
  EXPECT_TRUE(scene.log.Contains("Animator on 'robot': no bool flag 'Death'"));
  a->SetBool("Shoot", true);  // declared by the surviving transition
  Frames(1);
  EXPECT_EQ(a->stateName(), "Shoot");
}

// What an event handler does to its own animator, and whether the later events of the same
// advance still fire.
TEST_F(AnimatorTest, AHandlerThatLeavesTheStateStopsTheRestOfTheAdvance) {
  struct Case {
    const char* label;
    std::function<void(AnimatorTest&, Animator&)> act;
    bool laterEventsFire;
    std::vector<std::string> nextFrame;  // what the following advance fires
  };
  std::vector<SceneObject*> spawned;
  const Case cases[] = {
      {"SetBool waits for the next advance", [](AnimatorTest&, Animator& a) { a.SetBool("go", true); }, true, {}},
      {"Play", [](AnimatorTest&, Animator& a) { a.Play("Other"); }, false, {"2:other"}},
      {"disable", [](AnimatorTest&, Animator& a) { a.enabled = false; }, false, {}},
      {"deactivate", [](AnimatorTest&, Animator& a) { a.object().SetSwitchedOn(false); }, false, {}},
      {"deactivate and reactivate",
       [](AnimatorTest&, Animator& a) {
         // Being switched on again does not resume the advance that was cut: second is missing
         // from this frame, and the empty list for the next shows it is not fired late.
         a.object().SetSwitchedOn(false);
         a.object().SetSwitchedOn(true);
       },
       false,
       {}},
      {"destroy at once", [](AnimatorTest& t, Animator& a) { t.scene.DestroyAtOnce(&a.object()); }, false, {}},
      // Enough new animators to move the system's list while it is being walked.
      {"start other animators",
       [&spawned](AnimatorTest& t, Animator&) {
         for (int i = 0; i < 100; ++i) {
           AnimatorDefinition other;
           other.states = {{.name = "S", .events = {t.Note(0.0f, "spawned")}}};
           SceneObject* o = t.scene.CreateObject("spawned");
           o->Add<Animator>(std::move(other));
           spawned.push_back(o);
         }
       },
       true, std::vector<std::string>(100, "2:spawned")},  // new animators start next frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    journal.clear();
    frame = 0;
    // The handler needs the animator, which Make returns only later; it captures this variable by
    // reference and runs during Frames, when it is set.
    Animator* self = nullptr;
    AnimatorDefinition def;
    // first and the handler share 0.1 and run in listed order; second lies in the same step of a
    // third of a second, so its presence tells whether the advance went on.
    def.states = {{.name = "Main",
                   .length = 1.0f,
                   .events = {Note(0.1f, "first"), {0.1f, [&] { c.act(*this, *self); }}, Note(0.2f, "second")}},
                  {.name = "Other", .events = {Note(0.0f, "other")}}};
    // No transition uses go, so it is declared here; setting an unknown flag would only log an
    // error.
    def.bools = {{.name = "go"}};
    self = Make(std::move(def));
    Frames(1, 1.0f / 3);
    std::vector<std::string> expected = {"1:first"};
    if (c.laterEventsFire) expected.push_back("1:second");
    EXPECT_THAT(journal, ElementsAreArray(expected));
    journal.clear();
    Frames(1, 0.1f);
    EXPECT_THAT(journal, ElementsAreArray(c.nextFrame));
    // In that case the handler has already destroyed the object, and the pointer is dangling.
    if (std::string(c.label) != "destroy at once") scene.DestroyAtOnce(object);
    for (SceneObject* o : spawned) scene.DestroyAtOnce(o);
    spawned.clear();
  }
  EXPECT_EQ(scene.System<AnimationSystem>().animatorCount(), 0u);
}

TEST_F(AnimatorTest, ADeactivatedAnimatorKeepsItsStateTimeAndFlags) {
  AnimatorDefinition def;
  def.states = {{.name = "Walk", .length = 1.0f, .loop = true, .events = {Note(0.5f, "step")}},
                {.name = "Shoot", .length = 1.0f, .loop = true}};
  def.transitions = {{.from = "Walk", .to = "Shoot", .flag = "Shoot"}};
  Animator* a = Make(std::move(def));
  Frames(3, 0.1f);
  // Frames 4 to 13 pass without moving the clip from 0.3 s. Switched on again, it reaches 0.5 s in
  // its second frame, 15.
  object->SetSwitchedOn(false);
  EXPECT_EQ(scene.System<AnimationSystem>().animatorCount(), 0u) << "only live animators are advanced";
  Frames(10, 0.1f);
  a->SetBool("Shoot", true);
  EXPECT_EQ(a->stateName(), "Walk");
  EXPECT_NEAR(a->normalizedTime(), 0.3f, 1e-5f);
  EXPECT_THAT(journal, IsEmpty());

  object->SetSwitchedOn(true);
  EXPECT_TRUE(a->GetBool("Shoot"));
  // Cleared before the next advance; left set, it would move the animator to Shoot and step would
  // not fire.
  a->SetBool("Shoot", false);
  Frames(2, 0.1f);
  EXPECT_THAT(journal, ElementsAre("15:step")) << "it goes on where it stopped";

  a->enabled = false;  // a disabled animator is frozen too
  a->SetBool("Shoot", true);
  Frames(3, 0.1f);
  EXPECT_EQ(a->stateName(), "Walk");
  EXPECT_NEAR(a->normalizedTime(), 0.5f, 1e-5f);
}

}  // namespace
