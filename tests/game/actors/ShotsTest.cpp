// No shot outlives the life, stage or game it was fired in.
#include <gtest/gtest.h>

#include "game/services/AdsManager.h"
#include "tests/game/actors/ActorFixture.h"

namespace actors_test {
namespace {

using game::Bullet;
using game::Enemy;

class Shots : public Actors {
protected:
  Enemy* Boss() {
    gm->bossTime = true;
    rm->SpawnBoss(0);
    return rm->boss[0]->GetComponent<Enemy>();
  }
  void BossShot(glm::vec3 at, Enemy* boss) { rm->SpawnBossBullet(at, glm::quat(1, 0, 0, 0), boss->target); }
  int ShotsInFlight() const {
    int n = 0;
    for (const auto& [key, queue] : rm->bulletDict)
      for (const SceneObject* o : queue) n += o->activeSelf() ? 1 : 0;
    for (const SceneObject* o : rm->bossBulletQueue) n += o->activeSelf() ? 1 : 0;
    return n;
  }
};

// A boss shot trailing the one that hit would kill the revived runner a moment later.
TEST_F(Shots, AReviveInTheBossFightReturnsTheBossShotsToo) {
  game->LoadAds();
  Play();
  Enemy* boss = Boss();
  const glm::vec3 body = BodyCentre(*rm->player);
  BossShot(body, boss);
  BossShot(body + glm::vec3(0, 0, 4), boss);  // 0.2 s behind at outbound speed
  Shot(1, body + glm::vec3(2, 0, 8));
  Frame();
  ASSERT_TRUE(ply->isDeath);
  ASSERT_TRUE(ui->rewardAds->activeSelf()) << "the revive is offered";

  gm->Revive();
  EXPECT_EQ(ShotsInFlight(), 0);
  RunFor(0.5f);
  EXPECT_FALSE(ply->isDeath);
  EXPECT_TRUE(gm->isGameStarted);
  EXPECT_TRUE(boss->object().activeSelf()) << "the fight goes on";
}

// The beaten boss's shots hang still while the stage ends and would home on again in
// the next one.
TEST_F(Shots, AFallenBossTakesItsShotsWithIt) {
  Play();
  Enemy* boss = Boss();
  boss->health = 1;
  BossShot(Runner() + glm::vec3(-3, 1, 20), boss);
  BossShot(Runner() + glm::vec3(3, 1, 24), boss);
  Bullet* kill = Shot(1, BodyCentre(boss->object()), boss);
  Deflected(kill);
  const int stage = game::StageManager::Instance()->stageCount;
  Frame();
  ASSERT_TRUE(boss->isDeath);
  EXPECT_EQ(ShotsInFlight(), 0) << "gone as the boss falls";
  RunFor(1.5f);
  ASSERT_EQ(game::StageManager::Instance()->stageCount, stage + 1);
  rm->DeactivateSpawner();  // the new stage's robots and their bullets, but no boss shot
  rm->DespawnEnemy();
  rm->DespawnBullet();
  RunFor(2.0f);
  EXPECT_FALSE(ply->isDeath) << "nothing left to hit the runner in the next stage";
  EXPECT_TRUE(gm->isGameStarted);
}

}  // namespace
}  // namespace actors_test
