// What a player sees, hears and feels of play comes once, in the frame it happened; the
// bullet alone decides what it does to a robot.
#include <gtest/gtest.h>

#include <string>

#include "game/effects/VibrateController.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/game/support/RunPeer.h"

namespace actors_test {
namespace {

using game::Bullet;
using game::Enemy;

// Through the real contact: the frame in which the shield sends a bullet back buzzes
// once, plays the deflect sound once and shows the flash; the frame before shows none.
TEST_F(Actors, OneDeflectionIsOneBuzzOneSoundAndOneFlashInItsFrame) {
  Play();
  game->script.PointerDown(game->frame() + 1, {270, 260});  // the finger in the play area raises it
  Frame();
  ASSERT_TRUE(ply->shield->liveInTree());
  ui->deflectScreen->SetSwitchedOn(false);
  Enemy* robot = Robot(2, {4, 0, 40});
  Bullet* b = Shot(1, BodyCentre(*ply->shield) + glm::vec3(0, 0, 0.9f), robot);  // 0.4 short of the shield
  const std::string deflectSound = sound->audioSFX[game::SoundManager::SHIELD_DEFLECT]->name;
  const int buzzes = haptics().requestCount;
  int frames = 0;
  while (b->goDestroy && frames < 10) {
    EXPECT_FALSE(ui->deflectScreen->switchedOn()) << "no flash before the deflection";
    mixer().ClearEvents();
    Frame();
    ++frames;
  }
  ASSERT_FALSE(b->goDestroy) << "never reached the shield";
  EXPECT_EQ(haptics().requestCount, buzzes + 1);
  EXPECT_EQ(haptics().lastMilliseconds, game::VibrateController::DEFLECT_MS);
  EXPECT_EQ(mixer().Count(engine::HeadlessMixer::Kind::OneShot, deflectSound), 1u);
  EXPECT_TRUE(ui->deflectScreen->switchedOn());
  mixer().ClearEvents();
  Frame();
  EXPECT_EQ(haptics().requestCount, buzzes + 1) << "nothing more the frame after";
  EXPECT_EQ(mixer().Count(engine::HeadlessMixer::Kind::OneShot, deflectSound), 0u);
}

// The two sides of one contact, told in either order as the physics would: the robot's
// own handler no longer judges bullets, so the hit, its points and its effects are the
// same whichever hears it first. A robot first used to win a boss fight with a bullet the
// win had already put away, and the kill then scored nothing.
TEST_F(Actors, TheRobotHitIsTheSameWhicheverSideHearsTheContactFirst) {
  const struct Case {
    const char* name;
    int robot;  // pool key; 0 for a boss
    int health, projectile;
    int healthAfter;
    bool dying, stageWon;
  } cases[] = {
      {"heavy survives", 2, 2, 1, 1, false, false}, {"heavy dies", 2, 1, 1, 0, true, false},
      {"light dies", 1, 3, 1, 3, true, false},      {"rocket on a heavy", 2, 2, 6, 0, true, false},
      {"boss falls", 0, 1, 1, 0, true, true},       {"rocket on a boss", 0, 1, 6, 1, false, false},
  };
  // As the physics tells one side: every live, enabled component of the receiver.
  auto tell = [](SceneObject& receiver, SceneObject& other) {
    for (size_t i = 0; i < receiver.components().size(); ++i) {
      engine::Component& c = *receiver.components()[i];
      if (c.isLiveAndEnabled()) c.OnContactEnter(other);
    }
  };
  for (const Case& c : cases) {
    for (bool robotFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (robotFirst ? ", robot first" : ", bullet first"));
      gm->EndGame();
      Play();
      pm->explodeCombo.fill({});
      game::RunPeer::bossTime(*gm) = c.robot == 0;
      Enemy* e = RobotOrBoss(c.robot, {6, 0, 30});
      e->health = c.health;
      Bullet* b = Shot(c.projectile, Runner() + glm::vec3(0, 1, 10), e);
      Deflected(b);
      const int score = gm->scorePlayer();
      if (robotFirst) {
        tell(e->object(), b->object());
        tell(b->object(), e->object());
      } else {
        tell(b->object(), e->object());
        tell(e->object(), b->object());
      }
      ShowOutcomes();
      EXPECT_EQ(e->health, c.healthAfter);
      EXPECT_EQ(e->isDeath, c.dying);
      EXPECT_EQ(gm->isGameEnded(), c.stageWon);
      EXPECT_EQ(gm->scorePlayer(), score + 2 * gm->StageMultiplier()) << "every hit scores, a rocket on a boss too";
      EXPECT_TRUE(pm->explodeCombo[1]) << "and shows its explosion";
      EXPECT_FALSE(b->object().switchedOn());
    }
  }
}

}  // namespace
}  // namespace actors_test
