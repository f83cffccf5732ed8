/*
 * Checks the pools that ResourceManager fills and hands out from: what the preload builds and
 * where it hangs, which instance a spawn returns, and what despawning or resetting leaves behind.
 * Tests on World start before the preload, while tests on Pools run it in SetUp. Spawns are read
 * back through the manager's own queues, where the instance handed out last sits at the back.
 * Failed lookups are checked by a null result or a skipped callback together with the captured log
 * line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/MathUtil.h"
#include "game/actors/Bullet.h"
#include "game/actors/Player.h"
#include "tests/game/support/RunPeer.h"
#include "tests/game/world/WorldFixture.h"

using engine::SceneObject;
using game::Bullet;
using game::Enemy;
using game::ResourceManager;

namespace world_test {
namespace {

using Queue = std::deque<SceneObject*>;

// Compares axis by axis with a tolerance of 1e-4, so a failure names the axis that is off and the
// test goes on.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Pools : public World {
protected:
  void SetUp() override {
    // The base must run first: PreLoad uses the managers, parents and dust effect that it creates.
    World::SetUp();
    PreLoad();
  }
};

TEST_F(World, PreLoadBuildsTheWholeWorldOneInstancePerPhysicsStep) {
  int64_t steps = -1;
  // Everything the coroutine needs comes in as parameters, which are copied into its frame. A
  // captured variable would live in the lambda object instead and dangle if that object ended
  // before the task.
  auto timed = [](ResourceManager* rm, engine::Scene* scene, int64_t* out) -> engine::Task {
    const int64_t begin = scene->time.physicsStepCount;
    co_await rm->PreLoad();
    *out = scene->time.physicsStepCount - begin;
  };
  Finish(timed(rm, &scene, &steps));
  // 104 instances, one step in Init and two after the player.
  EXPECT_EQ(steps, 107);

  // Tiles lie in a row along z and alternate between two templates: index 0 at z 0, index 1 at z
  // 70 from the second template, index 2 at z 140 from the first again.
  for (size_t i = 0; i < rm->environment.size(); ++i) {
    SceneObject* tile = rm->environment[i];
    ASSERT_NE(tile, nullptr);
    ExpectNear(tile->transform.position(), {0, 0, 70.0f * i});
    EXPECT_EQ(tile->templatePath(), i % 2 == 0 ? "Prefabs/Environments" : "Prefabs/Environments2");
    EXPECT_EQ(tile->parent(), rm->backgroundParent);
    EXPECT_TRUE(tile->switchedOn());
    EXPECT_EQ(tile->tag, "Ground");
  }

  ASSERT_EQ(rm->enemyDict.size(), 7u);
  ASSERT_EQ(rm->bulletDict.size(), 7u);
  size_t enemies = 0, bullets = 0;
  for (int key = 1; key <= ResourceManager::MAX_ENEMY_WEAPON; ++key) {
    for (SceneObject* o : rm->enemyDict.at(key)) {
      ++enemies;
      EXPECT_FALSE(o->switchedOn());
      EXPECT_EQ(o->parent(), rm->enemyParent);
      EXPECT_EQ(o->tag, "Enemy");
      EXPECT_EQ(o->templatePath(), "Prefabs/Enemy/Enemy" + std::to_string(key));
      ASSERT_NE(o->Find<Enemy>(), nullptr);
      EXPECT_EQ(static_cast<int>(o->Find<Enemy>()->bulletType), key) << "the pool key is the weapon";
    }
    for (SceneObject* o : rm->bulletDict.at(key)) {
      ++bullets;
      EXPECT_FALSE(o->switchedOn());
      EXPECT_EQ(o->parent(), rm->bulletParent);
      // Keys 1 to 5 carry the tag Bullet, keys 6 and 7 the tag Rocket.
      EXPECT_EQ(o->tag, key >= 6 ? "Rocket" : "Bullet") << "key " << key;
      EXPECT_NE(o->Find<Bullet>(), nullptr);
    }
  }
  // With 49 bullets, 3 boss bullets, 3 bosses and the player, these 42 enemies make 98 of the 104
  // instances, which leaves 6 for the tiles.
  EXPECT_EQ(enemies, 42u);
  EXPECT_EQ(bullets, 49u);
  ASSERT_EQ(rm->bossBulletQueue.size(), 3u);
  for (SceneObject* o : rm->bossBulletQueue) {
    EXPECT_FALSE(o->switchedOn());
    EXPECT_EQ(o->tag, "Bullet") << "a deflected boss bullet must be able to hurt its boss";
  }

  const char* bossPaths[] = {"Prefabs/Enemy/Boss", "Prefabs/Enemy/Boss_1", "Prefabs/Enemy/Boss_2"};
  for (size_t b = 0; b < 3; ++b) {
    ASSERT_NE(rm->boss[b], nullptr);
    EXPECT_EQ(rm->boss[b]->templatePath(), bossPaths[b]);
    EXPECT_FALSE(rm->boss[b]->switchedOn());
    EXPECT_EQ(rm->boss[b]->parent(), rm->enemyParent);
    EXPECT_EQ(rm->boss[b]->Find<Enemy>()->enemyType, game::Enums::ENEMY::BOSS);
  }

  SceneObject* player = rm->player;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->liveInTree());
  EXPECT_EQ(player->parent(), rm->playerParent);
  EXPECT_EQ(player->tag, "Player");
  // The checks below reach up to child 11, so there must be at least 12 children before they index
  // into them.
  ASSERT_GE(player->childCount(), 12u);
  EXPECT_EQ(rm->ply, player->Find<game::Player>());
  ASSERT_NE(rm->ply, nullptr);
  EXPECT_EQ(rm->bulletTarget, player->Child(1));
  EXPECT_EQ(rm->environmentSpawn, player->Child(2));
  EXPECT_EQ(rm->bossSpawn, player->Child(11));
  // Slot k is child 4 + k, so the six slots are children 4 to 9 and the boss point follows at 11.
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_EQ(rm->spwn[k], player->Child(4 + k));
    ASSERT_NE(rm->spwnProp[k], nullptr);
    EXPECT_EQ(rm->spwnProp[k], player->Child(4 + k)->Find<game::Spawner>());
    EXPECT_FALSE(rm->spwn[k]->switchedOn()) << "slots are off until a stage starts them";
  }
  // Slots and the boss point lie ahead of the character on the ground; the aim point at chest height.
  for (SceneObject* slot : rm->spwn) {
    EXPECT_GT(slot->transform.localPosition.z, 30.0f);
    EXPECT_EQ(slot->transform.localPosition.y, 0.0f);
  }
  EXPECT_GT(rm->bossSpawn->transform.localPosition.z, 35.0f) << "beyond where the character stops";
  EXPECT_GT(rm->bulletTarget->transform.localPosition.y, 0.8f);
}

TEST_F(World, LoadOfAnUnknownPathWritesAnErrorAndSkipsTheCallback) {
  scene.log.StartCapture();
  bool called = false;
  // A failed load must still end its task: Finish fails the test if the task is running after 400
  // frames.
  Finish(rm->Load("Prefabs/Enemy/Nothing", [&called](SceneObject*) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(scene.log.Contains("ResourceManager: cannot load 'Prefabs/Enemy/Nothing'"));
}

// Runs on World because the pools must still be empty. The two keyed spawns log the key they
// missed; the boss bullet spawn takes no key, so only its null result is checked.
TEST_F(World, BeforeThePreLoadEverySpawnYieldsNothing) {
  scene.log.StartCapture();
  EXPECT_EQ(rm->SpawnBullet(1, {}, {}), nullptr);
  EXPECT_EQ(rm->SpawnEnemy(1, {}, {}), nullptr);
  EXPECT_EQ(rm->SpawnBossBullet({}, {}), nullptr) << "an empty boss pool gives nothing instead of crashing";
  EXPECT_TRUE(scene.log.Contains("BULLET: KEY NOT FOUND - 1"));
  EXPECT_TRUE(scene.log.Contains("ENEMY: KEY NOT FOUND - 1"));
}

// Each key's queue works as a ring: a spawn takes the front instance and moves it to the back,
// even if it is still in flight. With 7 bullets to a key, call 8 returns the instance of call 1.
TEST_F(Pools, TheEighthBulletOfAKeyIsTheFirstTakenOverWithoutANewActivation) {
  const glm::quat rot = engine::EulerToQuat({0, 90, 0});
  SceneObject* first = rm->SpawnBullet(3, {1, 2, 3}, rot);
  ASSERT_NE(first, nullptr);
  Bullet* b = first->Find<Bullet>();
  EXPECT_TRUE(first->switchedOn());
  ExpectNear(first->transform.position(), {1, 2, 3});
  EXPECT_LT(engine::AngleBetween(first->transform.rotation(), rot), 0.01f);

  // Deflected in flight, then taken over while still active.
  b->goDestroy = false;
  // A marker for the activation hook: it is still false after the eighth spawn only if the hook
  // did not run. The speed and goDestroy values are there for OnObjectSpawn to overwrite.
  b->isDeflect = false;
  b->speed = 60;
  std::set<SceneObject*> handed{first};
  // The set drops repeated pointers, so a size of 7 shows that calls 1 to 7 returned no instance
  // twice.
  for (int n = 2; n <= 7; ++n) handed.insert(rm->SpawnBullet(3, {}, {}));
  EXPECT_EQ(handed.size(), 7u) << "seven distinct instances come first";
  SceneObject* eighth = rm->SpawnBullet(3, {5, 0, 9}, {});
  EXPECT_EQ(eighth, first);
  ExpectNear(eighth->transform.position(), {5, 0, 9});
  EXPECT_TRUE(b->goDestroy) << "OnObjectSpawn made it outbound again";
  EXPECT_EQ(b->speed, Bullet::OUTBOUND_SPEED);
  EXPECT_FALSE(b->isDeflect) << "no second activation, so the activation hook did not run";
  EXPECT_EQ(rm->bulletDict.at(3).size(), 7u);
  EXPECT_EQ(rm->bulletDict.at(3).back(), first);
}

TEST_F(Pools, ASourceBecomesTheShooterAndNoSourceKeepsTheOldOne) {
  SceneObject* shooter = rm->enemyDict.at(1).front()->FindChild("Target");
  ASSERT_NE(shooter, nullptr);
  SceneObject* bullet = rm->SpawnBullet(1, {}, {}, shooter);
  EXPECT_EQ(bullet->Find<Bullet>()->shooter.get(), shooter);
  // The first spawn left this bullet at the back of its queue. Six more bring it to the front, so
  // the next call returns it, this time without a source.
  for (int n = 0; n < 6; ++n) rm->SpawnBullet(1, {}, {});
  EXPECT_EQ(rm->SpawnBullet(1, {}, {}), bullet);
  EXPECT_EQ(bullet->Find<Bullet>()->shooter.get(), shooter);

  SceneObject* boss = rm->SpawnBossBullet({0, 1, 2}, {}, shooter);
  ASSERT_NE(boss, nullptr);
  EXPECT_TRUE(boss->switchedOn());
  EXPECT_EQ(boss->Find<Bullet>()->shooter.get(), shooter);
  EXPECT_EQ(rm->bossBulletQueue.back(), boss);
}

TEST_F(Pools, ASpawnedEnemyIsPlacedBeforeItResetsItself) {
  const glm::vec3 pos{6, 0, 80};
  SceneObject* robot = rm->SpawnEnemy(2, pos, glm::quat(1, 0, 0, 0));
  ASSERT_NE(robot, nullptr);
  Enemy* e = robot->Find<Enemy>();
  EXPECT_TRUE(robot->switchedOn());
  ExpectNear(robot->transform.position(), pos);
  // OnObjectSpawn turns the robot towards (0, 0, 1) from where it stands: from the
  // requested place only if the placement came first.
  const glm::quat expected = engine::LookRotation(glm::vec3(0, 0, 1) - pos);
  // The direction is (0, 0, 1) - (6, 0, 80) = (-6, 0, -79), almost straight back along z. The
  // identity rotation passed to the spawn is far from that, so a match cannot come from the
  // argument.
  EXPECT_LT(engine::AngleBetween(robot->transform.rotation(), expected), 0.01f);
  EXPECT_EQ(e->health, Enemy::SPAWN_HEALTH);
  EXPECT_FALSE(e->isDeath);
  EXPECT_TRUE(e->canShoot);
  EXPECT_TRUE(e->target->switchedOn());
}

TEST_F(Pools, AMissingKeyWritesItsLineAndChangesNoPool) {
  struct Case {
    bool bullet;
    int key;
    const char* line;
  };
  // The pool keys run from 1 to 7, so 0 and 8 are the nearest misses on either side.
  const Case cases[] = {
      {true, 0, "BULLET: KEY NOT FOUND - 0"},
      {true, 8, "BULLET: KEY NOT FOUND - 8"},
      {false, 0, "ENEMY: KEY NOT FOUND - 0"},
      {false, 8, "ENEMY: KEY NOT FOUND - 8"},
  };
  // The copies hold the same pointers in the same order. Comparing them later catches a queue that
  // was rotated as well as an empty entry that the failed lookup added to the map.
  const auto bulletsBefore = rm->bulletDict;
  const auto enemiesBefore = rm->enemyDict;
  scene.log.StartCapture();
  for (const Case& c : cases) {
    SceneObject* got = c.bullet ? rm->SpawnBullet(c.key, {}, {}) : rm->SpawnEnemy(c.key, {}, {});
    EXPECT_EQ(got, nullptr) << c.line;
    // Must stop the test here, because back() needs at least one captured line.
    ASSERT_FALSE(scene.log.captured().empty());
    EXPECT_EQ(scene.log.captured().back(), c.line);
  }
  EXPECT_EQ(rm->bulletDict, bulletsBefore);
  EXPECT_EQ(rm->enemyDict, enemiesBefore);
}

TEST_F(Pools, DespawnsSwitchEverythingOffAndKeepTheQueueOrder) {
  rm->SpawnBullet(1, {}, {});
  rm->SpawnBullet(1, {}, {});
  rm->SpawnBullet(5, {}, {});
  rm->SpawnBossBullet({}, {});
  // Taken after the spawns, so the order to keep is the rotated one: a despawn switches instances
  // off where they stand in the queue.
  const auto bullets = rm->bulletDict;
  const auto enemies = rm->enemyDict;
  const Queue bossBullets = rm->bossBulletQueue;

  rm->DespawnBullet();
  rm->DespawnEnemy();  // none active: nothing changes
  rm->DespawnBossBullet();
  EXPECT_EQ(rm->bulletDict, bullets);
  EXPECT_EQ(rm->enemyDict, enemies);
  EXPECT_EQ(rm->bossBulletQueue, bossBullets);
  for (const auto& [key, queue] : rm->bulletDict)
    for (SceneObject* o : queue) EXPECT_FALSE(o->switchedOn());
  for (SceneObject* o : rm->bossBulletQueue) EXPECT_FALSE(o->switchedOn());
  EXPECT_EQ(ActiveEnemies(), 0);
}

TEST_F(Pools, SpawnBossPlacesOnlyThatBossAtTheBossPointWithABigDust) {
  // Moves the player off the origin, which carries its child, the boss point, along. The boss must
  // appear where that point is at the time of the call, not where it was at the preload.
  rm->player->transform.SetPosition({0, 0, 123});
  const glm::vec3 point = rm->bossSpawn->transform.position();
  Enemy* boss1 = rm->boss[1]->Find<Enemy>();
  // Leaves the boss as if beaten, so the checks below show that SpawnBoss restores its health and
  // clears the death flag.
  boss1->health = 0;
  boss1->isDeath = true;

  rm->SpawnBoss(1);
  EXPECT_TRUE(rm->boss[1]->switchedOn());
  ExpectNear(rm->boss[1]->transform.position(), point);
  EXPECT_EQ(boss1->health, Enemy::BOSS_HEALTH);
  EXPECT_FALSE(boss1->isDeath);
  EXPECT_FALSE(rm->boss[0]->switchedOn());
  EXPECT_FALSE(rm->boss[2]->switchedOn());
  ASSERT_EQ(sm->hieDust.size(), 1u);
  ExpectNear(sm->hieDust[0]->transform.position(), point);
  ExpectNear(sm->hieDust[0]->transform.localScale, {4, 6, 4});

  rm->DespawnBoss();
  for (SceneObject* b : rm->boss) EXPECT_FALSE(b->switchedOn());
}

TEST_F(Pools, ResetPlayerPutsTheCharacterBackToAFreshRunWhereItStands) {
  game::Player* ply = rm->ply;
  rm->player->transform.SetPosition({0, 0, 321});
  // Sets the score held by the game manager. The player's own score must read 42 after the reset,
  // so the reset carries the run's score over instead of clearing it.
  game::RunPeer::score(*gm) = 42;
  // Every flag and effect from here on gets the opposite of its fresh value, so each check needs
  // the reset to act. The mesh is the one object that is on in a fresh run.
  ply->isDeath = ply->isBoss = ply->isBarrier = ply->isCounting = true;
  ply->shield->SetSwitchedOn(true);
  ply->particle->SetSwitchedOn(true);
  ply->immuneObject->SetSwitchedOn(true);
  ply->meshPlayer->SetSwitchedOn(false);

  rm->ResetPlayer();
  EXPECT_FALSE(ply->isDeath);
  EXPECT_FALSE(ply->isBoss);
  EXPECT_FALSE(ply->isBarrier);
  EXPECT_FALSE(ply->isCounting);
  EXPECT_FALSE(ply->shield->switchedOn());
  EXPECT_FALSE(ply->particle->switchedOn());
  EXPECT_FALSE(ply->immuneObject->switchedOn());
  EXPECT_TRUE(ply->meshPlayer->switchedOn());
  EXPECT_EQ(ply->score, 42.0f);
  EXPECT_EQ(rm->player->transform.position().z, 321.0f) << "the next stage runs on over the tiles ahead";
}

}  // namespace
}  // namespace world_test
