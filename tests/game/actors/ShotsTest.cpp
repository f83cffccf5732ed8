// No shot outlives the life, stage or game it was fired in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/AdsManager.h"
#include "tests/game/actors/ActorFixture.h"

namespace actors_test {
namespace {

using game::Bullet;
using game::Enemy;

class Shots : public Actors {
protected:
  Enemy* Boss() {
    BossFight();
    rm->SpawnBoss(0);
    return rm->boss[0]->Find<Enemy>();
  }
  void BossShot(glm::vec3 at, Enemy* boss) { rm->SpawnBossBullet(at, glm::quat(1, 0, 0, 0), boss->target); }
  int ShotsInFlight() const {
    int n = 0;
    for (const auto& [key, queue] : rm->bulletDict)
      for (const SceneObject* o : queue) n += o->switchedOn() ? 1 : 0;
    for (const SceneObject* o : rm->bossBulletQueue) n += o->switchedOn() ? 1 : 0;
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
  ASSERT_TRUE(ui->rewardAds->switchedOn()) << "the revive is offered";

  gm->Revive();
  EXPECT_EQ(ShotsInFlight(), 0);
  RunFor(0.5f);
  EXPECT_FALSE(ply->isDeath);
  EXPECT_TRUE(gm->isGameStarted());
  EXPECT_TRUE(boss->object().switchedOn()) << "the fight goes on";
}

// The boss's shooting clip runs on through the revive offer, and a shot it tries while
// the game is over silences it. The boss is the one robot the revive leaves in play and a
// boss is only hurt by its own shots sent back, so a revive that left it silent would
// leave the stage unwinnable. Each boss fires again within its own interval.
TEST_F(Shots, AReviveInTheBossFightLetsTheBossFireAgain) {
  game->LoadAds();
  for (int type = 0; type < 3; ++type) {
    SCOPED_TRACE("boss " + std::to_string(type));
    gm->EndGame();
    ui->rewardAds->SetSwitchedOn(false);
    Play();
    BossFight();
    rm->SpawnBoss(type);
    Enemy* boss = rm->boss[type]->Find<Enemy>();
    // The frames, counted from now, in which it fires over `seconds`; each shot is put
    // away at once.
    auto shotFrames = [&](float seconds) {
      std::vector<int> frames;
      for (int f = 1; f <= static_cast<int>(seconds * 30); ++f) {
        Frame();
        bool fired = false;
        for (SceneObject* o : rm->bossBulletQueue) {
          fired = fired || o->switchedOn();
          o->SetSwitchedOn(false);
        }
        if (fired) frames.push_back(f);
      }
      return frames;
    };
    // A volley's shots come a few frames apart, volleys a second or more.
    std::vector<int> volleys;
    const std::vector<int> before = shotFrames(6);
    for (size_t k = 0; k < before.size(); ++k)
      if (k == 0 || before[k] - before[k - 1] > 15) volleys.push_back(before[k]);
    ASSERT_GE(volleys.size(), 2u);
    const int interval = volleys[1] - volleys[0];

    Shot(1, BodyCentre(*rm->player));
    Frame();
    ASSERT_TRUE(ply->isDeath);
    ASSERT_TRUE(ui->rewardAds->switchedOn()) << "the revive is offered";
    RunFor(3.0f);  // the player thinks it over, then watches the ad
    ASSERT_FALSE(boss->canShoot) << "a shot came due while the game was over";

    gm->Revive();
    const std::vector<int> after = shotFrames(4);
    ASSERT_FALSE(after.empty()) << "the boss fires again";
    EXPECT_LE(after.front(), interval) << "within its interval";
    EXPECT_TRUE(boss->canShoot);
  }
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
  EXPECT_TRUE(gm->isGameStarted());
}

}  // namespace
}  // namespace actors_test
