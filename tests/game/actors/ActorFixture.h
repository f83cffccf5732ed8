#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/BoxBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Analytics.h"
#include "engine/sdk/Haptics.h"
#include "game/actors/Bullet.h"
#include "game/actors/Enemy.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/core/Outcomes.h"
#include "game/core/StageManager.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"
#include "tests/game/support/BootedGame.h"
#include "tests/game/support/RunPeer.h"

namespace actors_test {

using engine::SceneObject;

inline void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The real game, booted headless, with helpers to stage a fight on an empty field:
// only the robots and bullets a test puts there.
class Actors : public ::testing::Test {
protected:
  void SetUp() override {
    game = std::make_unique<testing_support::BootedGame>(settings.path());
    ASSERT_TRUE(game->Boot());
    gm = game->handles.gameMaster;
    ui = game->handles.uiMaster;
    rm = game::ResourceManager::Instance();
    pm = game::ParticleManager::Instance();
    sound = game::SoundManager::Instance();
    ply = rm->ply;
  }

  engine::Scene& scene() { return game->scene; }
  void Frame() { game->Frame(); }
  void Frames(int n) { game->Frames(n); }
  // What a contact called by hand pushed, read now as the frame would after its steps.
  void ShowOutcomes() { scene().System<game::Outcomes>().Deliver(); }
  // Frames until `seconds` have passed (rounded to whole frames of 1/30 s).
  void RunFor(float seconds) { Frames(static_cast<int>(seconds * 30 + 0.5f)); }

  // Play under way with nothing on the field.
  void Play() {
    gm->StartGame();
    ClearField();
  }
  void ClearField() {
    rm->DeactivateSpawner();
    rm->DespawnEnemy();
    rm->DespawnBoss();
    rm->DespawnBullet();
    rm->DespawnBossBullet();
  }

  glm::vec3 Runner() const { return rm->player->transform.position(); }
  // The boss fight as the run calls it, with the field left to the test: the boss the
  // call brought goes again.
  void BossFight() {
    gm->StartBoss();
    rm->DespawnBoss();
  }
  // The deflection that completes a barrier chain, counted as the controller counts it;
  // the combo starts from zero again, so a test counts only its own deflections.
  void ChainCompleted() {
    game::RunPeer::comboBarrier(*gm) = game::Run::BARRIER_COMBO - 1;
    gm->AddCombo();
    game::RunPeer::combo(*gm) = 0;
  }
  // A pooled robot of `key` placed relative to the runner.
  game::Enemy* Robot(int key, glm::vec3 fromRunner) {
    SceneObject* o = rm->SpawnEnemy(key, Runner() + fromRunner, glm::quat(1, 0, 0, 0));
    return o ? o->Find<game::Enemy>() : nullptr;
  }
  // Pool key 0 is boss 0, placed as its spawn places it; any other key a pooled robot.
  game::Enemy* RobotOrBoss(int key, glm::vec3 fromRunner) {
    if (key != 0) return Robot(key, fromRunner);
    BossFight();
    rm->SpawnBoss(0);
    return rm->boss[0]->Find<game::Enemy>();
  }
  // A pooled bullet of `key` at a world position, fired by `robot` when given.
  game::Bullet* Shot(int key, glm::vec3 at, game::Enemy* robot = nullptr) {
    SceneObject* o = rm->SpawnBullet(key, at, glm::quat(1, 0, 0, 0), robot ? robot->target : nullptr);
    return o ? o->Find<game::Bullet>() : nullptr;
  }
  // As if the shield had struck it: flying back at deflection speed.
  static void Deflected(game::Bullet* b) {
    b->goDestroy = false;
    b->isDeflect = false;
    b->speed = game::Bullet::DEFLECT_SPEED;
  }
  // Where a body's box is centred in the world.
  static glm::vec3 BodyCentre(const SceneObject& o) { return o.Find<engine::BoxBody>()->WorldBox().center; }

  engine::NullHaptics& haptics() { return *scene().System<engine::HapticsSystem>().null(); }
  engine::HeadlessMixer& mixer() { return *scene().System<engine::AudioSystem>().headless(); }
  engine::RecordingAnalytics& analytics() { return *scene().System<engine::AnalyticsService>().recorder(); }
  int Events(engine::ProgressionStatus status) {
    int n = 0;
    for (const auto& e : analytics().events) n += e.status == status ? 1 : 0;
    return n;
  }

  testing_support::TempSettings settings;
  std::unique_ptr<testing_support::BootedGame> game;
  game::GameManager* gm = nullptr;
  game::UIManager* ui = nullptr;
  game::ResourceManager* rm = nullptr;
  game::ParticleManager* pm = nullptr;
  game::SoundManager* sound = nullptr;
  game::Player* ply = nullptr;
};

}  // namespace actors_test
