/*
 * Checks how coroutine tasks start, wait, nest, fail and stop when a component owns them. The task
 * bodies are free functions that write to the journal of the Runner they are given, so the order
 * of its entries shows how far each one came. StartTask runs a body up to its first wait; after
 * that only Frames moves it on, by 1/30 s of time per frame. Stopping is checked from both sides:
 * the journal must not grow, and the counts of running or waiting tasks must fall to zero.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;
using testing::ElementsAre;

namespace {

constexpr float kFrame = 1.0f / 30;

// Runs whatever task body a test hands it, and notes what it reached.
class Runner : public Component {
public:
  std::vector<std::string> journal;
  void Note(std::string s) { journal.push_back(std::move(s)); }
};

class Tasks : public ::testing::Test {
protected:
  void SetUp() override { runner = scene.CreateObject("runner")->Add<Runner>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(kFrame);
  }
  // The loop is built on the scene, so the scene comes first. The runner belongs to the scene, and
  // the fixture only points to it.
  Scene scene;
  FrameLoop loop{scene};
  Runner* runner = nullptr;
};

Task WaitScaled(Runner* r, float s) {
  r->Note("begin");
  co_await Seconds(s);
  r->Note("scaled");
}
Task WaitReal(Runner* r, float s) {
  co_await RealSeconds(s);
  r->Note("real");
}
Task WaitPhysics(Runner* r) {
  co_await NextPhysicsStep();
  r->Note("physics");
}

TEST_F(Tasks, StartedTaskRunsAtOnceUntilItsFirstWait) {
  runner->StartTask(WaitScaled(runner, 0.1f));
  EXPECT_THAT(runner->journal, ElementsAre("begin"));
  Frames(2);  // t = 0.067
  EXPECT_THAT(runner->journal, ElementsAre("begin"));
  Frames(1);  // t = 0.1
  EXPECT_THAT(runner->journal, ElementsAre("begin", "scaled"));
  EXPECT_EQ(runner->runningTaskCount(), 0u) << "an ended task is released";
}

TEST_F(Tasks, TimeScaleZeroStopsScaledAndPhysicsWaitsButNotRealOnes) {
  scene.time.timeScale = 0;
  runner->StartTask(WaitScaled(runner, 0.05f));
  runner->StartTask(WaitReal(runner, 0.05f));
  runner->StartTask(WaitPhysics(runner));
  // Thirty frames are 1 s of real time, ample for the real wait of 0.05 s, while scaled time
  // stands still and no physics step is taken.
  Frames(30);
  EXPECT_THAT(runner->journal, ElementsAre("begin", "real"));
  scene.time.timeScale = 1;
  // The first frame brings 0.033 s, enough for a physics step of 0.02 s but not for the scaled
  // wait of 0.05 s. That one ends on the second frame, at 0.067 s, hence "physics" before
  // "scaled".
  Frames(2);
  EXPECT_THAT(runner->journal, ElementsAre("begin", "real", "physics", "scaled"));
}

TEST_F(Tasks, PhysicsStepWaitsResumeOncePerStep) {
  struct Counter {
    static Task Loop(Runner* r) {
      for (;;) {
        co_await NextPhysicsStep();
        r->Note("step");
      }
    }
  };
  runner->StartTask(Counter::Loop(runner));
  Frames(3);  // 0.1 s of frames hold 5 steps of 0.02 s
  EXPECT_EQ(runner->journal.size(), 5u);
}

// The name is taken by value, so the coroutine frame holds its own copy. A reference to the
// caller's temporary could dangle once the task has waited.
Task Child(Runner* r, std::string name, float s) {
  r->Note(name + " start");
  // With 0 there is no wait at all: the child ends without ever suspending, which is the case
  // Parent's long loop relies on.
  if (s > 0) co_await Seconds(s);
  r->Note(name + " end");
}
Task Parent(Runner* r) {
  co_await Child(r, "a", 0.05f);
  r->Note("after a");
  for (int i = 0; i < 100000; ++i) co_await Child(r, "", 0);  // instant children must not grow the stack
  r->Note("after instant");
  co_await Child(r, "b", 0);
  r->Note("done");
}

TEST_F(Tasks, NestedTasksResumeTheirParentWhenTheyEnd) {
  runner->StartTask(Parent(runner));
  EXPECT_THAT(runner->journal, ElementsAre("a start"));
  Frames(2);
  // The instant children leave two entries each, some 200000 in all, so only the first entries and
  // the last are compared.
  ASSERT_GE(runner->journal.size(), 3u);
  EXPECT_EQ(runner->journal[1], "a end");
  EXPECT_EQ(runner->journal[2], "after a");
  EXPECT_EQ(runner->journal.back(), "done");
}

Task Forever(Runner* r) {
  for (;;) {
    co_await NextFrame();
    r->Note("tick");
  }
}

TEST_F(Tasks, DeactivationAndDestructionStopTasksWithoutResumingThem) {
  runner->StartTask(Forever(runner));
  runner->StartTask(Parent(runner));  // suspended inside a child
  // After one frame, 0.033 s have passed of child a's 0.05 s, so Parent is still suspended inside
  // it when the object is switched off.
  Frames(1);
  runner->object().SetSwitchedOn(false);
  EXPECT_EQ(runner->runningTaskCount(), 0u);
  EXPECT_EQ(scene.tasks.waitingCount(), 0u);
  const size_t before = runner->journal.size();
  Frames(5);
  runner->object().SetSwitchedOn(true);
  Frames(2);
  EXPECT_EQ(runner->journal.size(), before) << "stopped tasks stay stopped after re-activation";

  runner->StartTask(Forever(runner));
  scene.Destroy(&runner->object());
  Frames(3);  // ASan catches a frame resumed after its owner is gone
  EXPECT_EQ(scene.tasks.waitingCount(), 0u);
}

TEST_F(Tasks, StartOnAnInactiveObjectIsRefused) {
  runner->object().SetSwitchedOn(false);
  EXPECT_FALSE(runner->StartTask(WaitScaled(runner, 1)));
  // Not even "begin" was written: the refusal comes before any of the body runs.
  EXPECT_TRUE(runner->journal.empty());
}

// A task that deactivates its own object while it runs: it is freed when it next
// yields, never while its frame is on the stack.
Task SelfStopper(Runner* r) {
  r->object().SetSwitchedOn(false);
  r->Note("went on after deactivating");
  co_await NextFrame();
  r->Note("must not run");
}

TEST_F(Tasks, TaskThatStopsItselfIsFreedWhenItYields) {
  runner->StartTask(SelfStopper(runner));
  // Switched on again before the first frame, so an inactive object cannot be the reason that the
  // rest does not run; the task must really be gone.
  runner->object().SetSwitchedOn(true);
  Frames(3);
  EXPECT_THAT(runner->journal, ElementsAre("went on after deactivating"));
  EXPECT_EQ(scene.tasks.waitingCount(), 0u);
}

Task Thrower(Runner*) {
  // Waiting first puts the throw into a frame of the loop instead of the StartTask call.
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(Tasks, ExceptionEndsTheTaskWithAnErrorLine) {
  scene.log.StartCapture();
  // This sink drops what it is handed; the message is looked up in the log itself.
  scene.log.SetSink([](auto, auto) {});
  runner->StartTask(Thrower(runner));
  Frames(2);
  EXPECT_TRUE(scene.log.Contains("boom"));
  EXPECT_EQ(runner->runningTaskCount(), 0u);
}

TEST_F(Tasks, StopTaskStopsOnlyThatTask) {
  TaskHandle forever = runner->StartTask(Forever(runner));
  runner->StartTask(WaitScaled(runner, 0.05f));
  runner->StopTask(forever);
  // Stopped before its first frame, Forever never writes a "tick". Three frames, 0.1 s, are enough
  // for the other task's wait of 0.05 s.
  Frames(3);
  EXPECT_THAT(runner->journal, ElementsAre("begin", "scaled"));
}

}  // namespace
