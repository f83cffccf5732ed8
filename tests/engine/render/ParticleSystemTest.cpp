#include <gtest/gtest.h>

#include "bench/support/AllocationCounter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 30;

class Particles : public testing::Test {
protected:
  ParticleSystem* MakeSystem(bool active = true) {
    SceneObject* object = scene.CreateObject("effect");
    if (!active) object->SetSwitchedOn(false);
    ParticleSystem* p = object->Add<ParticleSystem>();
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Frame(kFrame);
  }

  Scene scene;
  FrameLoop loop{scene};
};

TEST_F(Particles, ABurstEmitsItsCountOnWakeAndDiesAfterItsLifetime) {
  ParticleSystem* p = MakeSystem(false);
  p->burstCount = 25;
  p->minLifetime = 0.5f;
  p->maxLifetime = 1.0f;
  EXPECT_EQ(p->particleCount(), 0u);

  p->object().SetSwitchedOn(true);
  EXPECT_TRUE(p->isPlaying());
  p->burstCount = 30;  // set after activation, within the frame: still counts
  Frames(1);
  EXPECT_EQ(p->particleCount(), 30u);
  EXPECT_FALSE(p->isEmitting());  // a burst is emitted all at once

  Frames(14);  // 0.47 s: younger than the shortest life
  EXPECT_EQ(p->particleCount(), 30u);
  // 1.03 s: older than the longest. On the way every survivor has aged exactly as long as
  // the others, none is past its life, and the dead never come back.
  const float age = p->particles().front().age;
  for (int i = 1; i <= 17; ++i) {
    const size_t before = p->particleCount();
    Frames(1);
    ASSERT_LE(p->particleCount(), before);
    for (const ParticleSystem::Particle& q : p->particles()) {
      ASSERT_EQ(q.age, p->particles().front().age) << "frame " << i;
      ASSERT_GT(q.age, age);
      ASSERT_LT(q.age, q.lifetime);
    }
  }
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());

  // Activation again is a fresh burst, also while the game is paused.
  scene.time.timeScale = 0;
  p->object().SetSwitchedOn(false);
  p->object().SetSwitchedOn(true);
  Frames(1);
  EXPECT_EQ(p->particleCount(), 30u);
}

TEST_F(Particles, AStreamEmitsAtItsRateUntilDeactivatedOrStopped) {
  ParticleSystem* p = MakeSystem(false);
  p->burstCount = 0;
  p->rate = 60;  // two a frame
  p->minLifetime = p->maxLifetime = 10;
  p->object().SetSwitchedOn(true);
  Frames(15);
  EXPECT_NEAR(static_cast<double>(p->particleCount()), 30.0, 1.0);
  EXPECT_TRUE(p->isEmitting());

  p->object().SetSwitchedOn(false);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_FALSE(p->isPlaying());
  Frames(5);
  EXPECT_EQ(p->particleCount(), 0u);

  // Stop keeps what is alive but emits nothing more.
  p->object().SetSwitchedOn(true);
  Frames(5);
  const size_t alive = p->particleCount();
  EXPECT_GT(alive, 0u);
  p->Stop();
  Frames(5);
  EXPECT_EQ(p->particleCount(), alive);
  EXPECT_TRUE(p->isPlaying());
  p->Clear();
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(Particles, StayInTheirPoolLiveInWorldSpaceAndFreezeWithTime) {
  ParticleSystem* p = MakeSystem(false);
  p->maxParticles = 10;
  p->burstCount = 50;
  p->minSpeed = p->maxSpeed = 0;
  p->minLifetime = p->maxLifetime = 5;
  p->gravity = {0, -10, 0};
  p->object().SetSwitchedOn(true);
  p->object().transform.localPosition = {1, 2, 3};  // placed after activation
  scene.time.timeScale = 0;
  Frames(1);
  ASSERT_EQ(p->particleCount(), 10u);
  scene.time.timeScale = 1;
  EXPECT_EQ(p->particles()[0].position, glm::vec3(1, 2, 3));

  p->object().transform.localPosition = {100, 0, 0};  // emitted particles stay put
  Frames(3);
  EXPECT_NEAR(p->particles()[0].position.x, 1, 1e-5f);
  EXPECT_LT(p->particles()[0].position.y, 2);

  scene.time.timeScale = 0;
  const glm::vec3 before = p->particles()[0].position;
  Frames(3);
  EXPECT_EQ(p->particles()[0].position, before);
}

TEST_F(Particles, SizeAndColourFollowTheParticlesAge) {
  ParticleSystem* p = MakeSystem();
  p->startSize = 1;
  p->endSize = 0;
  p->startColor = {1, 1, 1, 1};
  p->endColor = {0, 0, 1, 0};
  ParticleSystem::Particle mid;
  mid.age = 0.25f;
  mid.lifetime = 1;
  EXPECT_FLOAT_EQ(p->SizeOf(mid), 0.75f);
  EXPECT_EQ(p->ColorOf(mid), glm::vec4(0.75f, 0.75f, 1, 0.75f));
}

TEST_F(Particles, AllocateNothingOnceWarm) {
  // Several systems that burst, stream, die and restart, as the game's effects do.
  ParticleSystem* stream = MakeSystem();
  stream->rate = 200;
  stream->maxParticles = 100;
  ParticleSystem* burst = MakeSystem();
  burst->burstCount = 80;
  burst->maxParticles = 80;
  Frames(40);
  burst->object().SetSwitchedOn(false);  // the scene's own activation lists warm up too
  burst->object().SetSwitchedOn(true);

  const size_t before = bench_support::Allocations();
  for (int round = 0; round < 5; ++round) {
    burst->object().SetSwitchedOn(false);
    burst->object().SetSwitchedOn(true);
    stream->Play();
    Frames(20);
  }
  EXPECT_EQ(bench_support::Allocations() - before, 0u);
  EXPECT_GT(stream->particleCount(), 0u);
}

}  // namespace
