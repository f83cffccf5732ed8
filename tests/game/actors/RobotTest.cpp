#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "tests/game/actors/ActorFixture.h"

namespace actors_test {
namespace {

using game::Bullet;
using game::Enemy;
using W = game::EnemyWeapon;

// What a touching projectile does to a robot, by robot kind and projectile.
TEST_F(Actors, HitsByRobotKindAndProjectile) {
  const struct Case {
    const char* name;
    int robot;  // pool key, or 0 for boss 0
    int health;
    int projectile;  // bullet key: 1..5 are tagged "Bullet", 6 and 7 "Rocket"
    bool deflected;
    int healthAfter;
    bool dying, stageWon;
  } cases[] = {
      {"heavy at 2, deflected bullet", 2, 2, 1, true, 1, false, false},
      {"heavy at 2, deflected rocket", 2, 2, 6, true, 0, true, false},
      {"heavy at 3, deflected rocket", 4, 3, 6, true, 1, false, false},
      {"light, whatever its health", 1, 3, 1, true, 3, true, false},
      {"light, deflected bomb", 1, 2, 7, true, 2, true, false},
      {"heavy, outbound bullet passing", 2, 2, 1, false, 2, false, false},
      {"heavy, outbound rocket passing", 2, 2, 6, false, 2, false, false},
      {"boss, deflected rocket", 0, 4, 6, true, 4, false, false},
      {"boss, third deflected bullet", 0, 2, 1, true, 1, false, false},
      {"boss, fourth deflected bullet", 0, 1, 1, true, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gm->EndGame();
    Play();
    Enemy* bystander = Robot(3, {-6, 0, 40});
    Enemy* e = RobotOrBoss(c.robot, {6, 0, 30});
    e->health = c.health;
    Bullet* b = Shot(c.projectile, Runner() + glm::vec3(0, 1, 10), e);
    if (c.deflected) Deflected(b);

    b->OnContactEnter(e->object());

    EXPECT_EQ(e->health, c.healthAfter);
    EXPECT_EQ(e->isDeath, c.dying);
    EXPECT_EQ(e->canShoot, !c.dying);
    EXPECT_EQ(e->target->switchedOn(), !c.dying) << "deflected bullets no longer home on a dying robot";
    EXPECT_EQ(e->box->enabled, !c.dying);
    EXPECT_EQ(e->anim->GetBool("Death"), c.dying);
    EXPECT_EQ(gm->isGameEnded(), c.stageWon);
    EXPECT_EQ(bystander->object().switchedOn(), !c.stageWon) << "a fallen boss puts every robot away";
  }
}

// Through the real contact: the heavy robot survives its first hit, and the bullet
// still shows the kill and scores it.
TEST_F(Actors, AHeavyRobotSurvivesItsFirstHitWhichStillShowsTheKill) {
  Play();
  Enemy* heavy = Robot(2, {6, 0, 30});
  ASSERT_EQ(heavy->health, Enemy::SPAWN_HEALTH);
  Bullet* b = Shot(1, BodyCentre(heavy->object()), heavy);
  Deflected(b);
  pm->explodeCombo.fill({});
  const int score = gm->scorePlayer();
  Frame();
  EXPECT_EQ(heavy->health, 1);
  EXPECT_FALSE(heavy->isDeath);
  EXPECT_FALSE(b->object().switchedOn());
  EXPECT_EQ(gm->scorePlayer(), score + 2 * gm->StageMultiplier());
  EXPECT_TRUE(pm->explodeCombo[1]);
}

// The fault mended: once the boss is dying, a second bullet of the same step does nothing.
TEST_F(Actors, TwoBulletsStrikingTheBossInOneStepWinTheStageOnce) {
  Play();
  BossFight();
  rm->SpawnBoss(1);
  Enemy* boss = rm->boss[1]->Find<Enemy>();
  boss->health = 1;
  const glm::vec3 at = BodyCentre(boss->object());
  Bullet* first = Shot(1, at, boss);
  Bullet* second = Shot(2, at + glm::vec3(0.3f, 0, 0), boss);
  Deflected(first);
  Deflected(second);
  const int stage = game::StageManager::Instance()->stageCount;
  Frame();
  ASSERT_TRUE(boss->isDeath);
  EXPECT_TRUE(gm->isGameEnded());
  EXPECT_EQ(gm->runningTaskCount(), 1u) << "one wait for the next stage";
  // The physics drops the step's other pair once the boss's body is off; the hit itself
  // is ignored too, as it would be from any contact source.
  const int health = boss->health;
  second->OnContactEnter(boss->object());
  EXPECT_EQ(boss->health, health);
  EXPECT_EQ(gm->runningTaskCount(), 1u);
  RunFor(1.5f);
  EXPECT_TRUE(gm->isGameStarted()) << "the next stage is under way";
  EXPECT_EQ(game::StageManager::Instance()->stageCount, stage + 1) << "won once, no stage skipped";
  EXPECT_EQ(Events(engine::ProgressionStatus::Complete), 1);
}

// A robot whose first frame comes only after its first hand-out (the load put it away
// within the frame it was made) keeps the health it was handed out with.
TEST_F(Actors, ALateFirstFrameKeepsTheHandOutHealth) {
  const struct {
    const char* path;
    int health;
  } rows[] = {{"Prefabs/Enemy/Enemy1", Enemy::SPAWN_HEALTH}, {"Prefabs/Enemy/Boss", Enemy::BOSS_HEALTH}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    SceneObject* robot = engine::BuildObject(scene().resources.Find(r.path), rm->enemyParent);
    robot->SetSwitchedOn(false);  // before any frame: its first frame has not run
    Enemy* e = robot->Find<Enemy>();
    if (e->enemyType == game::Enums::ENEMY::BOSS) {
      e->ResetBoss();
      robot->SetSwitchedOn(true);
    } else {
      robot->SetSwitchedOn(true);
      e->OnObjectSpawn();
    }
    Frames(2);
    EXPECT_EQ(e->health, r.health);
  }
}

// Each appearance draws how a robot moves and, for a light one, whether it brings bombs.
TEST_F(Actors, AppearancesDrawSpeedAndTheLightRobotsBombs) {
  const struct {
    int key;
    bool bossPhase;
    double draw;
    W weapon;
    float speed;
  } rows[] = {
      {1, false, 0, W::BOMB, 0},   {1, false, 1, W::RED, 8},    {1, false, 3, W::RED, 8},
      {1, true, 0, W::BOMB, 3},    {1, true, 2, W::RED, 15},    {5, false, 0, W::BOMB, 0},
      {5, false, 1, W::PURPLE, 8}, {2, false, 0, W::YELLOW, 0}, {2, false, 1, W::YELLOW, 4},
      {2, false, 3, W::YELLOW, 4}, {2, false, 4, W::YELLOW, 8}, {3, false, 5, W::GREEN, 8},
  };
  Play();
  for (const auto& r : rows) {
    SCOPED_TRACE("key " + std::to_string(r.key) + ", draw " + std::to_string(r.draw) +
                 (r.bossPhase ? ", boss phase" : ""));
    ply->isBoss = r.bossPhase;
    SceneObject* robot = rm->enemyDict.at(r.key).front();
    robot->SetSwitchedOn(false);
    scene().random.Script({r.draw});
    robot->SetSwitchedOn(true);
    Enemy* e = robot->Find<Enemy>();
    EXPECT_EQ(e->bulletType, r.weapon);
    EXPECT_EQ(e->speed, r.speed);
  }
}

// Robots come down the track at their speed and keep facing the runner; bosses hold still.
TEST_F(Actors, RobotsAdvanceAndFaceTheRunnerWhileBossesStand) {
  Play();
  Enemy* walker = Robot(2, {6, 0, 40});
  Enemy* standing = Robot(2, {-8, 0, 45});
  walker->speed = 8;
  standing->speed = 0;
  rm->SpawnBoss(2);
  SceneObject* boss = rm->boss[2];
  const glm::vec3 w0 = walker->transform().position(), s0 = standing->transform().position();
  const glm::vec3 b0 = boss->transform.position();
  RunFor(1.0f);
  EXPECT_NEAR(walker->transform().position().z, w0.z - 8.0f, 0.05f);
  EXPECT_EQ(walker->transform().position().x, w0.x);
  ExpectNear(standing->transform().position(), s0);
  for (Enemy* e : {walker, standing}) {
    glm::vec3 toRunner = Runner() - e->transform().position();
    toRunner.y = 0;
    EXPECT_GT(glm::dot(e->transform().forward(), glm::normalize(toRunner)), 0.999f);
  }
  ExpectNear(boss->transform.position(), b0);
  EXPECT_LT(boss->transform.forward().z, -0.999f) << "facing back down the track at the runner";

  // A boss faces the runner at every appearance, not only the first.
  rm->DespawnBoss();
  rm->SpawnBoss(2);
  EXPECT_LT(boss->transform.forward().z, -0.999f);
}

// A robot fires at the rhythm of its clips, from its muzzle at the runner, until the game
// ends; then its next shot silences it until it is handed out again.
TEST_F(Actors, RobotsFireAtTheirClipsRhythmUntilTheGameEnds) {
  Play();
  Enemy* robot = Robot(1, {5, 0, 70});
  robot->bulletType = W::RED;
  robot->speed = 0;
  // Each frame the new shots are counted and put away before they can reach anyone.
  auto shotsOver = [&](float seconds, float* firstAt) {
    int shots = 0;
    const int frames = static_cast<int>(seconds * 30);
    for (int f = 1; f <= frames; ++f) {
      Frame();
      for (SceneObject* o : rm->bulletDict.at(1)) {
        if (!o->switchedOn()) continue;
        EXPECT_EQ(o->Find<Bullet>()->shooter.get(), robot->target);
        if (firstAt && shots == 0) *firstAt = f / 30.0f;
        ++shots;
        o->SetSwitchedOn(false);
      }
    }
    return shots;
  };
  float first = -1;
  EXPECT_EQ(shotsOver(4.5f, &first), 2) << "one shot about every two seconds";
  EXPECT_NEAR(first, 1.6f, 0.2f);

  gm->Die();
  shotsOver(2.5f, nullptr);
  EXPECT_FALSE(robot->canShoot) << "its next shot after the end found the game over";
  gm->EndGame();
  Play();
  Enemy* again = Robot(1, {5, 0, 70});
  for (int n = 0; n < 6 && again != robot; ++n) again = Robot(1, {5, 0, 70});
  ASSERT_EQ(again, robot);
  EXPECT_TRUE(robot->canShoot) << "a new appearance may fire again";
}

// A robot put away before its dissolve ends comes back without its death sparks.
TEST_F(Actors, ARobotPutAwayWhileDyingComesBackWithoutItsDeathSparks) {
  const struct {
    const char* name;
    std::function<void()> putAway;
  } paths[] = {
      {"a fallen boss", [this] { rm->DespawnEnemy(); }},
      {"a revive",
       [this] {
         gm->Die();
         gm->Revive();
       }},
      {"the end of a game", [this] { gm->EndGame(); }},
  };
  game->LoadAds();  // a revive is offered
  for (const auto& p : paths) {
    SCOPED_TRACE(p.name);
    Play();
    Enemy* e = Robot(1, {6, 0, 30});
    Bullet* b = Shot(1, BodyCentre(e->object()), e);
    Deflected(b);
    Frames(2);
    ASSERT_TRUE(e->isDeath);
    ASSERT_TRUE(e->deadParticle->liveInTree()) << "the dissolve has begun";
    p.putAway();
    ASSERT_FALSE(e->object().switchedOn());
    for (int n = 0; n < game::ResourceManager::ENEMY_COPIES; ++n) Robot(1, {-6, 0, 40});
    ASSERT_TRUE(e->object().switchedOn()) << "handed out again";
    EXPECT_FALSE(e->deadParticle->liveInTree());
    gm->EndGame();
  }
}

}  // namespace
}  // namespace actors_test
