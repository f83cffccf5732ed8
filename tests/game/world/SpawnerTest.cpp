/*
 * Checks when the enemy slots spawn, where the robot appears and what a start or stop does to the
 * timer, using frames of fixed length and scripted random draws. The pools are filled first,
 * because each spawn takes its robot from them. Timing tests switch a slot on through ManualSlot;
 * the others go through StartSpawner and script the draw that decides on a robot at once.
 * StartSpawner counts slots from 1, while the slot arrays start at 0.
 */
#include <gtest/gtest.h>

#include "tests/game/world/WorldFixture.h"

using engine::SceneObject;
using game::Spawner;

namespace world_test {
namespace {

class Slots : public World {
protected:
  void SetUp() override {
    World::SetUp();
    PreLoad();
  }
  // Slot 1 switched on and set up by hand, without the start's chance of a robot at once.
  Spawner* ManualSlot(int weapon, float sec) {
    rm->spwn[0]->SetSwitchedOn(true);
    rm->spwnProp[0]->Set(weapon, sec);
    return rm->spwnProp[0];
  }
};

// With an interval of 4 s the spawns fall at 2, 6 and 10 s; the timeline looks 0.1 s before and
// after each.
TEST_F(Slots, FirstSpawnAfterHalfAnIntervalThenEveryInterval) {
  ManualSlot(2, 4);
  const struct {
    float at;  // seconds since Set
    int spawned;
  } timeline[] = {{1.9f, 0}, {2.1f, 1}, {5.9f, 1}, {6.1f, 2}, {9.9f, 2}, {10.1f, 3}};
  float now = 0;
  for (const auto& step : timeline) {
    RunFor(step.at - now);
    now = step.at;
    EXPECT_EQ(ActiveEnemies(2), step.spawned) << "at " << step.at << " s";
  }
  EXPECT_EQ(ActiveEnemies(), 3) << "only its own key";
}

TEST_F(Slots, APausedGameFreezesTheSlot) {
  Spawner* slot = ManualSlot(1, 4);
  RunFor(1.0f);
  scene.time.timeScale = 0;
  RunFor(20.0f);
  EXPECT_EQ(ActiveEnemies(), 0);
  // The count runs upwards: it starts at 2, half of 4, and gains the 1 s played but none of the 20
  // paused ones. The last second then fits into the 1.1 s below.
  EXPECT_NEAR(slot->t, 3.0f, 1e-3f);
  scene.time.timeScale = 1;
  RunFor(1.1f);
  EXPECT_EQ(ActiveEnemies(1), 1) << "resumes where it stopped";
}

TEST_F(Slots, ASlotNeverSetUpDoesNotTickEvenWhenActive) {
  rm->spwn[2]->SetSwitchedOn(true);
  RunFor(12.0f);
  EXPECT_EQ(ActiveEnemies(), 0);
}

TEST_F(Slots, TheSideDrawPicksTheHalfOfTheTrack) {
  struct Case {
    double draw;
    float minX, maxX;
  };
  // A draw up to and including 0.5 gives the side with positive x, a larger one the negative side.
  const Case cases[] = {
      {0.5, 3.0f, 9.0f},
      {0.0, 3.0f, 9.0f},
      {0.51, -10.5f, -3.0f},
      {1.0, -10.5f, -3.0f},
  };
  Spawner* slot = ManualSlot(4, 100);
  rm->player->transform.SetPosition({0, 0, 200});
  slot->transform().localPosition.x = 5;  // the slot's own x plays no part
  slot->transform().localPosition.y = 0.5f;
  const glm::vec3 at = slot->transform().position();
  for (const Case& c : cases) {
    scene.random.Script({c.draw});  // the side; x comes from the generator
    slot->Spawn();
    // The spawn moved its robot to the back of the queue, so this is the one just placed.
    SceneObject* robot = rm->enemyDict.at(4).back();
    const glm::vec3 p = robot->transform.position();
    EXPECT_GE(p.x, c.minX) << "draw " << c.draw;
    EXPECT_LE(p.x, c.maxX) << "draw " << c.draw;
    EXPECT_FLOAT_EQ(p.y, at.y);
    EXPECT_FLOAT_EQ(p.z, at.z);
    SceneObject* dust = sm->hieDust.back();
    EXPECT_LT(glm::distance(dust->transform.position(), p), 1e-4f) << "the dust shows where the robot appears";
  }
}

TEST_F(Slots, StartingASlotMaySpawnAtOnceByTheStageThreshold) {
  struct Case {
    int stage;
    double draw;
    bool atOnce;
  };
  // The draw must exceed the threshold, which is 0.5 at stage 5 and 0.3 from stage 6: there 0.3
  // spawns nothing and 0.31 does.
  const Case cases[] = {
      {1, 0.5, false}, {5, 0.5, false}, {5, 0.51, true}, {6, 0.3, false}, {6, 0.31, true}, {12, 0.31, true},
  };
  for (const Case& c : cases) {
    // Clears the last case's robot and slot, so the count below belongs to this draw alone.
    rm->DespawnEnemy();
    rm->DeactivateSpawner();
    sm->stageCount = c.stage;
    scene.random.Script({c.draw});
    rm->StartSpawner(3, 3, 6);
    EXPECT_TRUE(rm->spwn[2]->switchedOn());
    EXPECT_EQ(rm->spwnProp[2]->c, 3);
    EXPECT_EQ(ActiveEnemies(3), c.atOnce ? 1 : 0) << "stage " << c.stage << ", draw " << c.draw;
  }
}

TEST_F(Slots, DeactivationResetsTheCountAndARestartBeginsAtHalfTheNewInterval) {
  // The lowest draw rules out a robot at once.
  scene.random.Script({0.0});
  rm->StartSpawner(2, 2, 4);
  RunFor(1.0f);
  Spawner* slot = rm->spwnProp[1];
  // Starts at 2, half of 4, and gains about 1 s.
  EXPECT_GT(slot->t, 2.9f);
  rm->DeactivateSpawner();
  EXPECT_FALSE(rm->spwn[1]->switchedOn());
  EXPECT_EQ(slot->t, 0.0f);
  EXPECT_EQ(slot->c, 2) << "keeps its kind while off";
  scene.random.Script({0.0});
  rm->StartSpawner(2, 5, 10);
  EXPECT_EQ(slot->t, 5.0f);
  EXPECT_EQ(slot->timer, 10.0f);
  EXPECT_EQ(slot->c, 5);
}

}  // namespace
}  // namespace world_test
