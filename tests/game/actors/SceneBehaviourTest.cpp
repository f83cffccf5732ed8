#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/MathUtil.h"
#include "game/actors/AutoDestroy.h"
#include "game/actors/BillBoard.h"
#include "game/actors/ClearingZone.h"
#include "game/actors/ComboUp.h"
#include "game/actors/Desolve.h"
#include "game/actors/LowBattery.h"
#include "game/actors/Vanish.h"
#include "game/effects/CameraMovement.h"
#include "tests/game/actors/ActorFixture.h"

namespace actors_test {
namespace {

using game::ClearingZone;
using Type = ClearingZone::CLEARTYPE;

// What each kind of clearing zone does with floor tiles and effects.
TEST(ClearingZones, RecycleFloorTilesOnExitAndHideEffectsOnEntry) {
  engine::Scene scene;
  engine::SceneObject* zoneObject = scene.CreateObject("Zone");
  auto* zone = zoneObject->Add<ClearingZone>();
  const struct {
    Type type;
    const char* tag;
    bool entering;
    bool hidden;
    bool moved;
  } rows[] = {
      {Type::ENVIRONMENT, "Ground", false, false, true},   {Type::ENVIRONMENT, "Ground", true, false, false},
      {Type::ENVIRONMENT, "Particle", true, false, false}, {Type::PARTICLE, "Particle", true, true, false},
      {Type::PARTICLE, "Particle", false, false, false},   {Type::PARTICLE, "Ground", false, false, false},
      {Type::ENEMY, "Ground", false, false, false},        {Type::ENEMY, "Particle", true, false, false},
      {Type::BULLET, "Ground", false, false, false},       {Type::BULLET, "Particle", true, false, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.tag) + (r.entering ? " entering" : " leaving") + " zone type " +
                 std::to_string(static_cast<int>(r.type)));
    zone->clearType = r.type;
    engine::SceneObject* other = scene.CreateObject("Other");
    other->tag = r.tag;
    other->transform.SetPosition({3, 1, 100});
    if (r.entering)
      zone->OnContactEnter(*other);
    else
      zone->OnContactExit(*other);
    EXPECT_EQ(other->switchedOn(), !r.hidden);
    ExpectNear(other->transform.position(), r.moved ? glm::vec3(0, 0, 520) : glm::vec3(3, 1, 100));
  }
}

// In the game the recycler behind the runner moves each passed tile 420 ahead.
TEST_F(Actors, PassedFloorTilesMoveSixTilesAhead) {
  SceneObject* first = rm->environment[0];
  ASSERT_EQ(first->transform.position(), glm::vec3(0, 0, 0));
  rm->player->transform.SetPosition({0, 0, 30});  // the recycler lies within the first tile
  Frames(2);
  ExpectNear(first->transform.position(), {0, 0, 0});
  rm->player->transform.SetPosition({0, 0, 90});  // now it is past the first tile's far end
  Frames(2);
  ExpectNear(first->transform.position(), {0, 0, 420});
  ExpectNear(rm->environment[1]->transform.position(), {0, 0, 70});  // the tile it still lies in stays
}

// The safe zone silences a robot whose own object enters, not one whose body is a child.
TEST_F(Actors, TheSafeZoneSilencesOnlyARobotOnTheEnteringObject) {
  Play();
  game::Enemy* robot = Robot(2, {4, 0, 3});
  SceneObject* carrier = scene().CreateObject("Carrier");
  auto* carried = carrier->Add<game::Enemy>();
  carried->target = carrier->AddChild("Target");
  carried->muzzle = carrier->AddChild("Muzzle");
  carried->anim = carrier->Add<engine::Animator>(engine::AnimatorDefinition{});
  SceneObject* part = carrier->AddChild("Part");
  part->Add<engine::BoxBody>();
  carrier->transform.SetPosition(Runner() + glm::vec3(-4, 1, 3));
  ASSERT_TRUE(robot->canShoot);
  ASSERT_TRUE(carried->canShoot);
  Frame();
  EXPECT_FALSE(robot->canShoot);
  EXPECT_TRUE(carried->canShoot);
  EXPECT_TRUE(robot->object().switchedOn()) << "it keeps going, silent";
  EXPECT_FALSE(robot->isDeath);
}

// A robot that gets behind the runner is put away at once, without dying.
TEST_F(Actors, TheDespawnerPutsAwayRobotsBehindTheRunner) {
  Play();
  game::Enemy* robot = Robot(1, {5, 0, -8});
  Frame();
  EXPECT_FALSE(robot->object().switchedOn());
  EXPECT_FALSE(robot->isDeath);
  EXPECT_FALSE(robot->target->switchedOn());
}

// A dissolve counts real time and finishes while paused; Vanish and AutoDestroy count game
// time and wait for the game to go on.
TEST_F(Actors, PauseHoldsVanishAndAutoDestroyButNotADissolve) {
  Play();
  game::Enemy* robot = Robot(2, {4, 0, 30});
  game::Bullet* b = Shot(1, Runner() + glm::vec3(0, 1, 10), robot);
  Deflected(b);
  robot->health = 1;
  b->OnContactEnter(robot->object());
  Frame();  // the death clip begins: the dissolve starts
  ASSERT_TRUE(robot->deadParticle->switchedOn());

  SceneObject* vanishing = scene().CreateObject("Vanishing");
  vanishing->Add<game::Vanish>();
  SceneObject* destroyed = scene().CreateObject("Destroyed");
  destroyed->Add<game::AutoDestroy>();
  const engine::Ref<SceneObject> destroyedRef = destroyed->ref();

  scene().time.timeScale = 0;
  RunFor(0.5f);
  EXPECT_FALSE(robot->deadParticle->switchedOn()) << "the effect's 0.4 s passed in real time";
  EXPECT_TRUE(robot->body->switchedOn());
  RunFor(0.2f);
  EXPECT_FALSE(robot->body->switchedOn()) << "the body went 0.6 s after the dissolve began";
  EXPECT_TRUE(robot->object().switchedOn()) << "putting it away waits for the death clip's game time";
  RunFor(4.0f);
  EXPECT_TRUE(vanishing->switchedOn());
  EXPECT_TRUE(destroyedRef);

  scene().time.timeScale = 1;
  RunFor(1.1f);
  EXPECT_FALSE(robot->object().switchedOn());
  EXPECT_FALSE(destroyedRef) << "destroyed for good a second after it appeared";
  EXPECT_TRUE(vanishing->switchedOn());
  vanishing->SetSwitchedOn(false);
  vanishing->SetSwitchedOn(true);  // a new appearance counts from the start
  RunFor(2.5f);
  EXPECT_TRUE(vanishing->switchedOn());
  RunFor(0.6f);
  EXPECT_FALSE(vanishing->switchedOn());

  // Robots hand the body back on their next appearance.
  game::Enemy* again = robot;
  for (int n = 0; n < 6; ++n) {
    again = Robot(2, {4, 0, 30});
    if (again == robot) break;
  }
  ASSERT_EQ(again, robot);
  Frames(2);
  EXPECT_TRUE(robot->body->switchedOn());
}

// Stopping a dissolve in its first 0.4 s leaves the body shown and the effect hidden.
TEST_F(Actors, AStoppedDissolveLeavesTheBodyShown) {
  ply->desolve->CallParticleDead();
  RunFor(0.2f);
  ASSERT_TRUE(ply->desolve->particleDead->switchedOn());
  ply->desolve->StopParticle();
  RunFor(1.0f);
  EXPECT_FALSE(ply->desolve->particleDead->switchedOn());
  EXPECT_TRUE(ply->meshPlayer->switchedOn());
}

// A billboard takes the camera's heading and roll but never its pitch.
TEST_F(Actors, ABillboardStaysUprightUnderAPitchedCamera) {
  SceneObject* eye = scene().CreateObject("TestCamera");
  ply->cam = eye->Add<engine::Camera>();
  eye->transform.SetEulerAngles({30, 40, 10});
  SceneObject* label = scene().CreateObject("Label");
  auto* board = label->Add<game::BillBoard>();
  Frames(2);
  ASSERT_EQ(board->arena, static_cast<game::Arena*>(rm));
  const glm::vec3 e = label->transform.worldAngles();
  EXPECT_NEAR(e.x, 0, 1e-2f);
  EXPECT_NEAR(e.y, 40, 1e-2f);
  EXPECT_NEAR(e.z, 10, 1e-2f);
  EXPECT_NEAR(label->transform.up().y, std::cos(glm::radians(10.0f)), 1e-4f) << "upright but for the roll";
}

// The menus' two views are taken from where the character rests; in play the camera
// follows the runner.
TEST_F(Actors, TheCameraSwingsBetweenTheMenuViewsAndFollowsInPlay) {
  SceneObject* camera = game->handles.mainCamera;
  auto* mover = camera->Find<game::CameraMovement>();
  rm->player->transform.SetPosition({0, 0, 120});
  Frame();
  ASSERT_EQ(ply->vecCam, glm::vec3(0, 0, 120));
  ExpectNear(camera->transform.position(), glm::vec3(0, 0, 120) + game::CameraMovement::HOME_OFFSET);

  ui->UIState(1);
  RunFor(1.1f);
  ExpectNear(camera->transform.position(), {10.5f, 8.39f, 121.39f});
  EXPECT_LT(engine::AngleBetween(camera->transform.rotation(), engine::EulerToQuat({30, -120, 0})), 0.05f);
  EXPECT_EQ(mover->view(), 1);

  ui->UIState(0);
  RunFor(0.5f);
  const glm::vec3 midway = camera->transform.position();
  EXPECT_GT(glm::distance(midway, mover->temp), 1.0f) << "it glides, it does not jump";
  RunFor(0.6f);
  ExpectNear(camera->transform.position(), glm::vec3(0, 0, 120) + game::CameraMovement::HOME_OFFSET);
  EXPECT_LT(engine::AngleBetween(camera->transform.rotation(), engine::EulerToQuat(game::CameraMovement::HOME_EULER)),
            0.05f);

  ui->mainMenu->SetSwitchedOn(false);
  Play();
  RunFor(3.0f);
  EXPECT_LT(glm::distance(camera->transform.position(), Runner() + mover->playOffset), 1.5f);
}

// The HUD's combo label and the low-battery warning lean on two small helpers.
TEST_F(Actors, TheComboLabelResetsItsFlagAndTheWarningBeeps) {
  SceneObject* label = scene().CreateObject("ComboLabel");
  engine::AnimatorDefinition pop;
  pop.states = {{.name = "Rest"}, {.name = "Pop", .length = 0.3f}};
  pop.transitions = {{.to = "Pop", .flag = "IsActive"}};
  auto* comboUp = label->Add<game::ComboUp>();
  comboUp->anim = label->Add<engine::Animator>(std::move(pop));
  comboUp->anim->SetBool("IsActive", true);
  comboUp->ComboNext();
  EXPECT_FALSE(comboUp->anim->GetBool("IsActive"));

  auto* warning = scene().CreateObject("LowBattery")->Add<game::LowBattery>();
  mixer().ClearEvents();
  warning->PlaySoundBip();
  warning->PlayWarning();
  ShowOutcomes();
  std::vector<engine::AudioClipPtr> played;
  for (const auto& e : mixer().events())
    if (e.kind == engine::HeadlessMixer::Kind::OneShot) played.push_back(e.clip);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0], sound->audioSFX[game::SoundManager::BIP]);
  EXPECT_EQ(played[1], sound->audioSFX[game::SoundManager::WARNING]);
}

}  // namespace
}  // namespace actors_test
