#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "game/actors/Desolve.h"
#include "game/core/UpgradeManager.h"
#include "game/services/AdsManager.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/game/support/RunPeer.h"

namespace actors_test {
namespace {

using game::Bullet;

// The fault mended: after the first hit the character ignores every other bullet until
// it is reset or revived, so one step with several hits ends the game (or offers the
// revive) exactly once. Boss bullets are not put away by the end of a game, so without
// the guard each would end it again.
TEST_F(Actors, SeveralBulletsInOneStepEndTheGameOnce) {
  for (const bool reviveReady : {false, true}) {
    SCOPED_TRACE(reviveReady ? "revive offered" : "no revive");
    gm->EndGame();
    ui->resultScreen->SetSwitchedOn(false);
    ui->rewardAds->SetSwitchedOn(false);
    analytics().events.clear();
    if (reviveReady) game->LoadAds();
    Play();
    const glm::vec3 body = BodyCentre(*rm->player);
    for (int k = 0; k < 3; ++k) {
      const glm::vec3 at = body + glm::vec3(0.1f * k, 0, 0);
      if (reviveReady)
        Shot(k + 1, at);
      else
        rm->SpawnBossBullet(at, glm::quat(1, 0, 0, 0));
    }
    Frame();
    EXPECT_TRUE(ply->isDeath);
    EXPECT_FALSE(gm->isGameStarted());
    EXPECT_TRUE(gm->isGameEnded());
    EXPECT_EQ(ui->rewardAds->switchedOn(), reviveReady);
    EXPECT_EQ(gm->reviveLeft(), !reviveReady) << "the one offer is used up only when made";
    EXPECT_EQ(gm->runningTaskCount(), reviveReady ? 0u : 1u) << "one wait for the result screen, or none";
    RunFor(1.5f);
    EXPECT_EQ(ui->resultScreen->switchedOn(), !reviveReady);
    EXPECT_EQ(Events(engine::ProgressionStatus::Fail), reviveReady ? 0 : 1);
    EXPECT_EQ(gm->runningTaskCount(), 0u);
  }
}

// A hitch (one long frame) carries a bullet from in front of the raised shield or the
// barrier to the body or past it within one physics step. The guard meets it first, so it
// goes back from where it met the guard, and nothing on its way home hurts the runner.
TEST_F(Actors, AfterAHitchABulletSentBackFliesHomeFromTheGuard) {
  const float hitches[] = {0.10f, 0.12f, 0.2f, 1.0f / 3};  // seconds
  for (const bool barrier : {false, true}) {
    for (const float hitch : hitches) {
      SCOPED_TRACE(std::string(barrier ? "barrier" : "shield") + ", a frame of " + std::to_string(hitch) + " s");
      gm->EndGame();
      ui->resultScreen->SetSwitchedOn(false);
      Play();
      engine::SceneObject* guard = barrier ? ply->immuneObject : ply->shield;
      if (barrier) {
        ui->upgradeManager->barrierDuration = 30;
        ChainCompleted();
      } else {
        game->script.PointerDown(game->frame() + 1, {270, 260});  // a finger down in the play area raises it
        Frame();
      }
      ASSERT_TRUE(guard->liveInTree());
      game::Enemy* robot = Robot(2, {4, 0, 40});
      robot->canShoot = false;
      Bullet* b = Shot(1, rm->bulletTarget->transform.position() + glm::vec3(0, 0, 2.37f), robot);
      game->loop.Frame(hitch);
      Frame();  // the step that sees the long move
      ASSERT_FALSE(b->goDestroy) << "sent back by the guard";
      EXPECT_EQ(gm->combo(), 1);
      EXPECT_GT(BodyCentre(b->object()).z, BodyCentre(*rm->player).z + 0.4f) << "in front of the body";
      RunFor(1.0f);
      EXPECT_FALSE(ply->isDeath);
      EXPECT_TRUE(gm->isGameStarted());
      if (!barrier) game->script.PointerUp(game->frame() + 1, {270, 260});
      Frame();
    }
  }
}

// A bullet on its way back never hurts the runner, even one that flies straight through.
TEST_F(Actors, ABulletOnItsWayBackPassesThroughTheRunner) {
  Play();
  game::Enemy* robot = Robot(2, {4, 0, 40});
  robot->canShoot = false;
  Bullet* b = Shot(1, BodyCentre(*rm->player) + glm::vec3(0, 0, -2), robot);
  Deflected(b);
  RunFor(0.5f);
  EXPECT_FALSE(ply->isDeath);
  EXPECT_TRUE(gm->isGameStarted());
}

// The death clip shows the sparks and dissolves the body; a revive brings it back running.
TEST_F(Actors, DeathDissolvesTheBodyAndAReviveBringsItBackRunning) {
  game->LoadAds();
  Play();
  ply->shield->SetSwitchedOn(true);
  ply->OnContactEnter(Shot(1, Runner() + glm::vec3(0, 1, 5))->object());
  EXPECT_TRUE(ply->anim->GetBool("isDead"));
  EXPECT_FALSE(ply->shield->switchedOn());
  Frames(2);
  EXPECT_EQ(ply->anim->stateName(), "Death");
  EXPECT_TRUE(ply->deadParticle->switchedOn()) << "the clip called CallDead";
  RunFor(1.0f);
  EXPECT_FALSE(ply->meshPlayer->switchedOn()) << "dissolved";
  EXPECT_FALSE(ply->deadParticle->switchedOn());
  const float z = Runner().z;
  RunFor(0.5f);
  EXPECT_EQ(Runner().z, z) << "no running during the revive offer";

  gm->Revive();
  EXPECT_FALSE(ply->isDeath);
  EXPECT_TRUE(ply->meshPlayer->switchedOn());
  EXPECT_FALSE(ply->desolve->particleDead->switchedOn());
  Frames(2);
  EXPECT_EQ(ply->anim->stateName(), "Run");
  EXPECT_GT(Runner().z, z);
}

// A barrier shorter than the closing clip closes in the first frame of play; a longer one
// is protected until 1.5 s are left, counting only while the game runs. The closing
// clip takes it down, and no new barrier rises while the old one is still closing.
TEST_F(Actors, TheBarrierRisesClosesAndGoes) {
  const struct {
    float duration;
    float protectedFor;  // seconds of play before it starts closing
  } rows[] = {{1.1f, 0.0f}, {3.0f, 1.5f}};
  for (const auto& r : rows) {
    SCOPED_TRACE("duration " + std::to_string(r.duration));
    gm->EndGame();
    Play();
    ui->upgradeManager->barrierDuration = r.duration;
    ChainCompleted();
    ASSERT_TRUE(ply->immuneObject->switchedOn());
    EXPECT_TRUE(ply->isBarrier);
    EXPECT_EQ(gm->comboBarrier(), 0);

    if (r.protectedFor > 0) {
      scene().time.timeScale = 0;  // paused: the barrier time stands
      RunFor(1.0f);
      scene().time.timeScale = 1;
      EXPECT_FLOAT_EQ(ply->Bduration, r.duration);
      RunFor(r.protectedFor - 0.2f);
      EXPECT_TRUE(ply->isBarrier);
      RunFor(0.3f);
    } else {
      Frame();
    }
    EXPECT_FALSE(ply->isBarrier);
    EXPECT_EQ(ply->barrier->stateName(), "BigShield");
    EXPECT_TRUE(ply->immuneObject->switchedOn()) << "still shown while it closes";

    ChainCompleted();  // while it closes
    EXPECT_EQ(gm->comboBarrier(), 10) << "refused while the old barrier is up";
    RunFor(1.6f);
    EXPECT_FALSE(ply->immuneObject->switchedOn()) << "the closing clip took it down";
    gm->AddCombo();
    EXPECT_TRUE(ply->immuneObject->switchedOn()) << "the chain still counts once it is gone";
    EXPECT_EQ(ply->barrier->stateName(), "IdleBarrier");
  }
}

// The barrier's body meets bullets before the character's does and sends them back.
TEST_F(Actors, TheBarrierSendsBulletsBackBeforeTheyReachTheBody) {
  Play();
  ui->upgradeManager->barrierDuration = 5;
  ChainCompleted();
  game::Enemy* robot = Robot(2, {4, 0, 40});
  Bullet* b = Shot(1, Runner() + glm::vec3(0, 1.3f, 3.0f), robot);
  RunFor(1.0f);
  EXPECT_FALSE(ply->isDeath);
  EXPECT_TRUE(gm->isGameStarted());
  EXPECT_FALSE(b->goDestroy) << "deflected by the barrier";
  EXPECT_GE(gm->combo(), 1);
}

// Near the stage end the boss is called once; the character runs on to the stage end
// and stands there, and only a reset arms the boss call again.
TEST_F(Actors, TheBossPhaseStartsOncePerStage) {
  Play();
  game::RunPeer::score(*gm) = static_cast<float>(gm->stageCheck()) - game::GameManager::BOSS_DISTANCE - 0.05f;
  auto activeBosses = [&] {
    int n = 0;
    for (SceneObject* b : rm->boss) n += b->switchedOn() ? 1 : 0;
    return n;
  };
  Frames(2);
  EXPECT_TRUE(ply->isBoss);
  EXPECT_TRUE(gm->bossTime());
  EXPECT_EQ(activeBosses(), 1);
  EXPECT_FALSE(ply->anim->GetBool("isRun"));
  rm->DespawnBoss();
  RunFor(6.0f);  // past the stage end
  EXPECT_EQ(activeBosses(), 0) << "not called a second time";
  EXPECT_FLOAT_EQ(ply->score, gm->score());
  EXPECT_GE(gm->score(), static_cast<float>(gm->stageCheck()));
  EXPECT_TRUE(ply->anim->GetBool("isIdle"));
  const float z = Runner().z;
  RunFor(0.5f);
  EXPECT_EQ(Runner().z, z) << "it stands at the stage end";

  rm->ResetPlayer();
  EXPECT_FALSE(ply->isBoss);
}

// Distance and running only while a game runs; on the menus the character rests and
// the camera's views are taken from where it stands.
TEST_F(Actors, TheCharacterRunsOnlyDuringPlay) {
  const glm::vec3 resting = Runner();
  RunFor(0.5f);
  ExpectNear(Runner(), resting);
  ExpectNear(ply->vecCam, resting);
  EXPECT_TRUE(ply->anim->GetBool("isIdle"));

  Play();
  const float score = gm->score();
  RunFor(1.0f);
  EXPECT_NEAR(Runner().z - resting.z, game::Player::RUN_SPEED, 0.3f);
  EXPECT_NEAR(gm->score() - score, game::Run::DISTANCE_RATE, 0.15f);
  ExpectNear(ply->vecCam, resting);  // not taken while it runs
}

}  // namespace
}  // namespace actors_test
