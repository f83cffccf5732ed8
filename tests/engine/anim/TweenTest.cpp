#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/MathUtil.h"

using namespace engine;

namespace {

// The declaration order matters: loop is built on scene and object is created in it, so scene has
// to be constructed first and destroyed last.
class TweenTest : public ::testing::Test {
protected:
  // At the default step, 30 frames make one second, so Frames(15) is half way through a one-second
  // tween.
  void Frames(int n, float dt = 1.0f / 30) {
    for (int i = 0; i < n; ++i) loop.Frame(dt);
  }
  TweenRunner& runner() { return scene.System<AnimationSystem>().tweens(); }

  Scene scene;
  FrameLoop loop{scene};
  SceneObject* object = scene.CreateObject("o");
};

TEST_F(TweenTest, LandsExactlyOnItsTargetAtItsEndAndCallsBackOnce) {
  enum class Kind { Move, MoveY, Rotate };
  struct Case {
    const char* label;
    Kind kind;
    float duration;
    float dt;
    int lastFrame;  // the frame that lands it
  };
  // lastFrame is the first frame whose summed time reaches the duration. With 1/3 s frames and 0.5
  // s to run, frame 1 stands at 0.333 and frame 2 overshoots to 0.667, so it lands on frame 2 and
  // must not pass the target.
  const Case cases[] = {
      {"move at 30 fps", Kind::Move, 1.0f, 1.0f / 30, 30},
      {"height, frames summing short", Kind::MoveY, 1.0f, 0.02f, 50},  // 50 x 0.02f < 1 in float
      {"rotate at 60 fps", Kind::Rotate, 1.0f, 1.0f / 60, 60},
      {"frames longer than the rest", Kind::Move, 0.5f, 1.0f / 3, 2},
      {"no duration", Kind::Rotate, 0.0f, 1.0f / 30, 1},
  };
  const glm::vec3 start(1, 2, 3), target(-4.1f, 7.3f, 0.7f), euler(30, -120, 0);
  // What assigning the target directly gives (SetRotation normalises).
  SceneObject* probe = scene.CreateObject("probe");
  // The probe goes through the same Euler conversion and normalising as a direct assignment, which
  // is what lets the rotation be compared with == further down.
  probe->transform.SetEulerAngles(euler);
  const glm::quat targetRotation = probe->transform.rotation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The object is shared by the cases and the previous one left it on its target, so both
    // properties are put back first.
    object->transform.SetPosition(start);
    object->transform.SetEulerAngles({0, 45, 0});
    const glm::quat startRotation = object->transform.rotation();
    int calls = 0;
    Tween t = c.kind == Kind::Move    ? Tween::Move(*object, target, c.duration)
              : c.kind == Kind::MoveY ? Tween::MoveY(*object, target.y, c.duration)
                                      : Tween::Rotate(*object, euler, c.duration);
    t.OnComplete([&] { ++calls; });
    // The property that a tween does not drive is expected to keep its starting value; for MoveY
    // that includes x and z.
    const glm::vec3 landedPosition = c.kind == Kind::Move    ? target
                                     : c.kind == Kind::MoveY ? glm::vec3(start.x, target.y, start.z)
                                                             : start;
    const glm::quat landedRotation = c.kind == Kind::Rotate ? targetRotation : startRotation;

    // Stops one frame short of landing. For the tween without duration this runs zero frames,
    // which shows that creating it neither finishes it nor calls back.
    Frames(c.lastFrame - 1, c.dt);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(t.active());
    if (c.lastFrame > 1) {
      EXPECT_FALSE(object->transform.position() == landedPosition && object->transform.rotation() == landedRotation);
    }
    Frames(1, c.dt);
    EXPECT_EQ(object->transform.position(), landedPosition);  // exact, not near
    EXPECT_EQ(object->transform.rotation(), landedRotation);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(t.active());
    // Further frames show that a landed tween does not call back again or move the object.
    Frames(5, c.dt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(object->transform.position(), landedPosition);
  }
  EXPECT_EQ(runner().runningCount(), 0u);
}

// The curve is 2p² up to the middle and its mirror image after it. At p = 0.3 it gives 0.18, so x
// is 1.8; at p = 0.7 it gives 1 - 2 * 0.09 = 0.82, so x is 8.2. The loop stops at 0.9, before the
// landing frame.
TEST_F(TweenTest, EasesInOutQuadratically) {
  Tween::Move(*object, {10, 0, 0}, 1.0f);
  for (int i = 1; i < 10; ++i) {
    Frames(1, 0.1f);
    const float p = 0.1f * static_cast<float>(i);
    const float eased = p < 0.5f ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
    EXPECT_NEAR(object->transform.position().x, 10 * eased, 1e-4f) << "at " << p;
  }
}

TEST_F(TweenTest, RotatesTheShortestWay) {
  object->transform.SetEulerAngles({0, 350, 0});
  const glm::quat start = object->transform.rotation();
  Tween::Rotate(*object, {0, 10, 0}, 1.0f);
  // Half the time is also half the eased way, so the 20 degree turn from 350 to 10 stands at 0, 10
  // degrees from its start. The long way round would stand at 180.
  Frames(15);
  EXPECT_LT(AngleBetween(object->transform.rotation(), EulerToQuat({0, 0, 0})), 0.01f) << "halfway is 0, not 180";
  EXPECT_LT(AngleBetween(object->transform.rotation(), start), 10.01f);
  // A quaternion and its negation are the same rotation: a target given as the far one still turns 20 degrees.
  object->transform.SetRotation(-EulerToQuat({0, 350, 0}));
  // The first turn is only half done; this one takes its place because both drive the rotation of
  // the same object.
  Tween::Rotate(*object, {0, 10, 0}, 1.0f);
  Frames(15);
  EXPECT_LT(AngleBetween(object->transform.rotation(), EulerToQuat({0, 0, 0})), 0.01f);
}

// The hovering robot: each tween's callback starts the other, with no frame lost between them.
TEST_F(TweenTest, CallbacksChainWithoutLosingAFrame) {
  // The callbacks capture this, so a Bob has to stay alive for as long as frames can still finish
  // one of its legs.
  struct Bob {
    SceneObject* o;
    int legs = 0;
    void Up() {
      Tween::MoveY(*o, 3.0f, 1.0f).OnComplete([this] {
        ++legs;
        Down();
      });
    }
    void Down() {
      Tween::MoveY(*o, 1.5f, 1.0f).OnComplete([this] {
        ++legs;
        Up();
      });
    }
  } bob{object};
  object->transform.SetPosition({0, 1.5f, 0});
  // Each leg takes 30 frames. The next leg is started inside the landing frame and first advances
  // on the following one, so the landings fall on frames 30, 60 and 90 without drift.
  bob.Up();
  Frames(30);
  EXPECT_EQ(object->transform.position().y, 3.0f);
  Frames(30);
  EXPECT_EQ(object->transform.position().y, 1.5f);
  // Frame 75 is the middle of the third leg: 1.5 + 0.5 * (3 - 1.5) = 2.25.
  Frames(15);
  EXPECT_NEAR(object->transform.position().y, 2.25f, 1e-4f);
  Frames(15);
  EXPECT_EQ(object->transform.position().y, 3.0f);
  EXPECT_EQ(bob.legs, 3);
  // The one still running is the fourth leg, which the third landing has just started.
  EXPECT_EQ(runner().runningCount(), 1u) << "finished tweens free their slots";
}

TEST_F(TweenTest, TweensStartedDuringAStepBeginAtTheNext) {
  SceneObject* b = scene.CreateObject("b");
  // With no duration this lands on the first frame, so its callback creates the two tweens while
  // the runner is in the middle of its step.
  Tween::Move(*object, {1, 0, 0}, 0.0f).OnComplete([b] {
    Tween::Move(*b, {5, 0, 0}, 0.1f);
    Tween::Rotate(*b, {0, 90, 0}, 0.1f);
  });
  Tween::Move(*scene.CreateObject("c"), {1, 1, 1}, 1.0f).Kill();  // leaves a free slot after the first
  Frames(1);
  // Still at the origin and unrotated: a tween created during a step must not be advanced by that
  // same step, whichever slot it is given.
  EXPECT_EQ(b->transform.position(), glm::vec3(0));
  EXPECT_EQ(b->transform.rotation(), glm::quat(1, 0, 0, 0));
  // Three frames of 1/30 s cover the 0.1 s duration, counted from the frame after the callback.
  Frames(3);
  EXPECT_EQ(b->transform.position(), glm::vec3(5, 0, 0));
  EXPECT_LT(AngleBetween(b->transform.rotation(), EulerToQuat({0, 90, 0})), 1e-3f);
}

TEST_F(TweenTest, ATweenOnADestroyedObjectStopsWithoutTouchingIt) {
  SceneObject* other = scene.CreateObject("other");
  int calls = 0;
  Tween later = Tween::Move(*object, {5, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  Tween now = Tween::Rotate(*other, {0, 90, 0}, 1.0f).OnComplete([&] { ++calls; });
  SceneObject* survivor = scene.CreateObject("survivor");
  Tween kept = Tween::Move(*survivor, {1, 0, 0}, 0.5f);
  Frames(3);
  scene.Destroy(object);  // at the end of the frame
  Frames(1);
  scene.DestroyAtOnce(other);
  EXPECT_FALSE(later.active());
  EXPECT_FALSE(now.active());
  Frames(30);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(survivor->transform.position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(runner().runningCount(), 0u);
}

TEST_F(TweenTest, KillAndANewTweenOfThePropertyEndWithoutCallback) {
  int first = 0, second = 0, turned = 0;
  Tween a = Tween::Move(*object, {5, 0, 0}, 1.0f).OnComplete([&] { ++first; });
  Tween spin = Tween::Rotate(*object, {0, 90, 0}, 1.0f).OnComplete([&] { ++turned; });
  Frames(10);
  Tween b = Tween::MoveY(*object, 2.0f, 0.5f).OnComplete([&] { ++second; });  // replaces the move
  EXPECT_FALSE(a.active());
  EXPECT_TRUE(spin.active()) << "rotation is another property";
  // MoveY drives y alone, so x has to stay where the replaced move had brought it, part way to 5.
  const float xWhenReplaced = object->transform.position().x;
  // 15 frames are exactly the 0.5 s of the new tween. The spin has then run 25 of its 30 frames,
  // so the kill below catches it unfinished.
  Frames(15);
  EXPECT_EQ(object->transform.position().y, 2.0f);
  EXPECT_EQ(object->transform.position().x, xWhenReplaced);
  spin.Kill();
  spin.Kill();  // twice, and on a finished tween, does nothing
  b.Kill();
  Frames(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(turned, 0);

  // A handle may outlive its scene.
  Tween orphan;
  {
    Scene inner;
    // The object and its tween belong to the inner scene and go with it at the closing brace,
    // while the handle lives on outside.
    orphan = Tween::Move(*inner.CreateObject("x"), {1, 1, 1}, 1.0f);
    EXPECT_TRUE(orphan.active());
  }
  EXPECT_FALSE(orphan.active());
  orphan.Kill();
}

TEST_F(TweenTest, WaitsWhileItsObjectIsInactive) {
  int calls = 0;
  Tween::Move(*object, {3, 0, 0}, 1.0f).OnComplete([&] { ++calls; });
  Frames(15);
  const glm::vec3 half = object->transform.position();
  object->SetSwitchedOn(false);
  Frames(30);
  EXPECT_EQ(object->transform.position(), half);
  object->SetSwitchedOn(true);
  Frames(14);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(object->transform.position(), glm::vec3(3, 0, 0));
}

TEST_F(TweenTest, TimeScaleZeroFreezesAnimatorsAndTweens) {
  int events = 0, calls = 0;
  AnimatorDefinition def;
  def.states = {{.name = "Walk", .length = 0.5f, .loop = true, .events = {{0.0f, [&] { ++events; }}}},
                {.name = "Shoot", .length = 0.5f, .loop = true}};
  def.transitions = {{.to = "Shoot", .flag = "Shoot"}};
  Animator* animator = object->Add<Animator>(std::move(def));
  Tween::Move(*object, {2, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
  Frames(3);
  EXPECT_EQ(events, 1);
  const float time = animator->normalizedTime();
  const glm::vec3 position = object->transform.position();

  scene.time.timeScale = 0;
  animator->SetBool("Shoot", true);
  Frames(60);
  EXPECT_EQ(animator->stateName(), "Walk");
  EXPECT_EQ(animator->normalizedTime(), time);
  EXPECT_EQ(object->transform.position(), position);
  EXPECT_EQ(events, 1);

  scene.time.timeScale = 1;
  Frames(12);
  EXPECT_EQ(animator->stateName(), "Shoot");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(object->transform.position(), glm::vec3(2, 0, 0));
}

}  // namespace
