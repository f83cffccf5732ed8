/*
 * Drives bullets through their contact handler and checks what each contact changes: the bullet's
 * flags and speed, combo, score, vibration, sounds, tints and effects. The first three tests place
 * robots and bullets with the fixture's helpers, call the handler directly and then run
 * ShowOutcomes before looking at the results. The last two step whole frames instead, to check
 * homing, a kill in mid-flight and bullets standing still outside play. Combo and score belong to
 * the running game and outlast a single bullet, so the table tests reset or preset them for each
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/actors/Shield.h"
#include "game/effects/VibrateController.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/game/support/RunPeer.h"

namespace actors_test {
namespace {

using game::Bullet;

enum class Touch { Shield, Player, Enemy, Ground };
// In this order the outcomes are the cases A, B, C and D named in the rows below.
enum class Outcome { Deflected, HitPlayer, HitEnemy, Nothing };

// The handler's four cases in order, each from the bullet state that selects it and
// the states that must fall through to "nothing".
TEST_F(Actors, BulletContactCasesActInTheirOrder) {
  const struct Case {
    const char* name;
    Touch touch;
    // The rows use only two flag pairs: both true for an outbound bullet, both false for one
    // already sent back.
    bool goDestroy, isDeflect, shooterAlive;
    Outcome outcome;
  } cases[] = {
      {"A: outbound bullet meets the shield", Touch::Shield, true, true, true, Outcome::Deflected},
      {"A: its robot already gone", Touch::Shield, true, true, false, Outcome::Deflected},
      {"B: outbound bullet reaches the player", Touch::Player, true, true, true, Outcome::HitPlayer},
      {"C: deflected bullet reaches a robot", Touch::Enemy, false, false, true, Outcome::HitEnemy},
      {"D: deflected bullet meets the shield again", Touch::Shield, false, false, true, Outcome::Nothing},
      {"D: deflected bullet passes the player", Touch::Player, false, false, true, Outcome::Nothing},
      {"D: outbound bullet passes a robot", Touch::Enemy, true, true, true, Outcome::Nothing},
      {"D: scenery", Touch::Ground, true, true, true, Outcome::Nothing},
  };
  Play();
  ply->shield->SetSwitchedOn(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearField();
    // The effect slots, combo and score are emptied for each row, so the checks can use absolute
    // values, such as combo 1 after one deflection, and an effect left by an earlier row cannot
    // satisfy a later one.
    pm->shieldCombo.fill({});
    pm->explodeCombo.fill({});
    pm->textParticleComb.fill({});
    pm->explode->SetSwitchedOn(false);
    ui->deflectScreen->SetSwitchedOn(false);
    game::RunPeer::combo(*gm) = 0;
    game::RunPeer::scorePlayer(*gm) = 0;
    game::Enemy* shooter = Robot(1, {6, 0, 30});
    game::Enemy* other = Robot(2, {-6, 0, 25});
    Bullet* b = Shot(1, Runner() + glm::vec3(0, 1, 10), shooter);
    // The flags are written directly, so the row starts in exactly the listed state with the speed
    // that Shot gave it.
    b->goDestroy = c.goDestroy;
    b->isDeflect = c.isDeflect;
    // A bullet's shooter reference points at the robot's target object, so switching that off is
    // enough to make the robot count as gone.
    if (!c.shooterAlive) shooter->target->SetSwitchedOn(false);
    // The robot touched is never the shooter, so case C also shows that a returning bullet may
    // destroy a different robot from the one that fired it.
    SceneObject* touched = c.touch == Touch::Shield   ? ply->shield
                           : c.touch == Touch::Player ? rm->player
                           : c.touch == Touch::Enemy  ? &other->object()
                                                      : rm->environment[0];
    // These counts are not reset between rows, so they are compared with their values just before
    // the contact.
    const int buzzes = haptics().requestCount;
    const size_t queued = pm->queueTasks.size();
    const float speedBefore = b->speed;

    b->OnContactEnter(*touched);
    ShowOutcomes();

    const int multiplier = gm->StageMultiplier();
    switch (c.outcome) {
      case Outcome::Deflected:
        EXPECT_FALSE(b->goDestroy);
        EXPECT_FALSE(b->isDeflect);
        EXPECT_EQ(b->speed, Bullet::DEFLECT_SPEED);
        EXPECT_EQ(gm->combo(), 1);
        EXPECT_EQ(gm->scorePlayer(), 5 * multiplier);
        EXPECT_EQ(haptics().requestCount, buzzes + 1) << "one request, the device's short buzz";
        EXPECT_EQ(haptics().lastMilliseconds, game::VibrateController::DEFLECT_MS);
        EXPECT_EQ(pm->queueTasks.size(), queued + 1) << "the Bullet_Break effect is queued";
        EXPECT_TRUE(ui->deflectScreen->switchedOn());
        // The assertion guards the dereference on the next line; a failure here leaves the whole
        // test, including the rows still to come.
        ASSERT_TRUE(pm->shieldCombo[1]) << "level 1 at combo 1";
        ExpectNear(pm->shieldCombo[1]->transform.position(), ply->shield->transform.position());
        // A missing robot changes only this: the combo, points, buzz and flash are the same as for
        // a living one.
        EXPECT_EQ(b->object().switchedOn(), c.shooterAlive) << "nothing to fly back to: put away at once";
        break;
      case Outcome::HitPlayer:
        EXPECT_FALSE(b->object().switchedOn());
        EXPECT_TRUE(pm->explode->switchedOn());
        ExpectNear(pm->explode->transform.position(), Runner());
        EXPECT_EQ(haptics().requestCount, buzzes + 1);
        EXPECT_EQ(haptics().lastMilliseconds, game::VibrateController::HIT_MS);
        EXPECT_EQ(gm->combo(), 0);
        break;
      // The braces keep robotAt local to this case; without them the jump to the next label would
      // cross its initialisation, which C++ rejects.
      case Outcome::HitEnemy: {
        EXPECT_FALSE(b->object().switchedOn());
        EXPECT_EQ(gm->scorePlayer(), 2 * multiplier);
        const glm::vec3 robotAt = other->transform().position();
        ASSERT_TRUE(pm->explodeCombo[1]) << "level 1 at combo 0";
        ExpectNear(pm->explodeCombo[1]->transform.position(), robotAt);
        ASSERT_TRUE(pm->textParticleComb[1]);
        // The text stands above the robot and nearer the runner, since the track runs towards
        // positive z.
        ExpectNear(pm->textParticleComb[1]->transform.position(),
                   robotAt + glm::vec3(0, game::ParticleManager::TEXT_HEIGHT, -game::ParticleManager::COMBO_TEXT_BACK));
        EXPECT_FALSE(pm->explode->switchedOn()) << "a plain bullet has no blast area";
        break;
      }
      case Outcome::Nothing:
        EXPECT_TRUE(b->object().switchedOn());
        EXPECT_EQ(b->goDestroy, c.goDestroy);
        EXPECT_EQ(b->isDeflect, c.isDeflect);
        EXPECT_EQ(b->speed, speedBefore);
        EXPECT_EQ(gm->combo(), 0);
        EXPECT_EQ(gm->scorePlayer(), 0);
        EXPECT_EQ(haptics().requestCount, buzzes);
        EXPECT_FALSE(pm->explode->switchedOn());
        break;
    }
  }
}

// A deflected bomb shows its blast on the robot it strikes, with the explosion a unit up.
TEST_F(Actors, ADeflectedBombShowsItsBlastAndTheExplosion) {
  Play();
  game::Enemy* robot = Robot(2, {5, 0, 20});
  Bullet* bomb = Shot(7, Runner() + glm::vec3(0, 1, 10), robot);
  ASSERT_NE(bomb->bombArea, nullptr);
  Deflected(bomb);
  bomb->OnContactEnter(robot->object());
  ShowOutcomes();
  EXPECT_TRUE(pm->explode->switchedOn());
  ExpectNear(pm->explode->transform.position(), robot->transform().position() + glm::vec3(0, 1, 0));
  EXPECT_FALSE(bomb->object().switchedOn()) << "its blast area goes with it";
  // Switching the bomb back on separates the two switches: the blast area must be off by itself,
  // not merely hidden along with the bomb.
  bomb->object().SetSwitchedOn(true);
  EXPECT_FALSE(bomb->bombArea->switchedOn()) << "hidden again whenever it comes into play";
}

// Combo 1 to 8: the shield effect's grade, the kill effects' grade and sound, and the
// tint of the shield and the character.
TEST_F(Actors, TheComboGradesEffectsSoundsAndTints) {
  // Over these rows the shield level cycles through 1 to 4, so combo 5 is back at 1, while the
  // explosion level stops at 4 and the sound at 7. The tint follows the combo up to 3, holds there
  // at combo 4, and restarts from 0 at combo 5.
  const struct {
    int combo, shieldLevel, explodeLevel, sound, tint;
  } rows[] = {
      {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {3, 3, 3, 3, 3}, {4, 4, 4, 4, 3},
      {5, 1, 4, 5, 0}, {6, 2, 4, 6, 1}, {7, 3, 4, 7, 2}, {8, 4, 4, 7, 3},
  };
  Play();
  auto* shield = ply->shield->parent()->Find<game::Shield>();
  ASSERT_NE(shield, nullptr);
  for (const auto& r : rows) {
    SCOPED_TRACE("combo " + std::to_string(r.combo));
    ClearField();
    pm->shieldCombo.fill({});
    pm->explodeCombo.fill({});
    game::Enemy* robot = Robot(1, {6, 0, 30});
    Bullet* b = Shot(1, Runner() + glm::vec3(0, 1, 10), robot);
    // The shield contact adds one, so the row for combo 5 starts from 4.
    game::RunPeer::combo(*gm) = r.combo - 1;
    // Keeps the barrier chain from building up over the rows, since a completed chain raises the
    // barrier.
    game::RunPeer::comboBarrier(*gm) = 0;
    b->OnContactEnter(*ply->shield);
    ShowOutcomes();
    ASSERT_EQ(gm->combo(), r.combo);
    // Exactly one slot may be filled; slot 0 is included and must stay empty, as no row expects
    // level 0.
    for (int level = 0; level < game::ParticleManager::COMBO_SLOTS; ++level)
      EXPECT_EQ(static_cast<bool>(pm->shieldCombo[level]), level == r.shieldLevel) << "shield level " << level;

    // Drops the sounds of the shield contact, so only those of the robot hit are searched.
    mixer().ClearEvents();
    // It has to be the same bullet: the shield contact turned it back, and an outbound one would
    // pass the robot without effect.
    b->OnContactEnter(robot->object());
    ShowOutcomes();
    for (int level = 0; level < game::ParticleManager::COMBO_SLOTS; ++level)
      EXPECT_EQ(static_cast<bool>(pm->explodeCombo[level]), level == r.explodeLevel) << "explosion level " << level;
    const auto& events = mixer().events();
    const bool played = std::any_of(events.begin(), events.end(), [&](const auto& e) {
      return e.kind == engine::HeadlessMixer::Kind::OneShot && e.clip == sound->audioSFXex[r.sound];
    });
    EXPECT_TRUE(played) << "explosion-combo sound " << r.sound;

    Frame();  // the tints follow in the per-frame pass
    const engine::Color32 tint = shield->colorChange[r.tint];
    EXPECT_EQ(shield->t, r.tint);
    EXPECT_FLOAT_EQ(shield->shieldRend->material.color.x, tint.r / 255.0f);
    EXPECT_FLOAT_EQ(shield->shieldRend->material.color.y, tint.g / 255.0f);
    EXPECT_EQ(ply->t, r.tint);
    EXPECT_EQ(ply->materialChange->material.emissive, rm->characterMat[r.tint].emissive);
  }

  // A combo that lapsed while the bullet flew back: the lowest grade and sound 0.
  ClearField();
  pm->explodeCombo.fill({});
  game::Enemy* robot = Robot(1, {6, 0, 30});
  Bullet* late = Shot(1, Runner() + glm::vec3(0, 1, 10), robot);
  Deflected(late);
  // Set after the bullet is turned back, as when the combo lapses in flight. The explosion level
  // then bottoms out at 1, but the sound index goes down to 0.
  game::RunPeer::combo(*gm) = 0;
  mixer().ClearEvents();
  late->OnContactEnter(robot->object());
  ShowOutcomes();
  EXPECT_TRUE(pm->explodeCombo[1]);
  ASSERT_FALSE(mixer().events().empty());
  EXPECT_EQ(mixer().events().back().clip, sound->audioSFXex[0]);
}

// Homing: outbound at the runner's chest, deflected back at its robot; when another
// bullet kills that robot first, the one still flying vanishes the next frame, scoring nothing.
TEST_F(Actors, ABulletFlyingBackToARobotKilledMeanwhileVanishes) {
  Play();
  game::Enemy* robot = Robot(1, {4, 0, 30});
  // With the robot standing still, only the bullets and the runner move.
  robot->speed = 0;
  Bullet* outbound = Shot(1, Runner() + glm::vec3(3, 1.5f, 20), robot);
  const float before = glm::distance(outbound->transform().position(), rm->bulletTarget->transform.position());
  Frame();
  const float after = glm::distance(outbound->transform().position(), rm->bulletTarget->transform.position());
  // A frame lasts 1/30 s and the runner comes to meet the bullet, so both speeds count. Starting 3
  // units aside and 20 ahead makes the approach slightly oblique, which the tolerance absorbs.
  EXPECT_NEAR(before - after, Bullet::OUTBOUND_SPEED / 30 + game::Player::RUN_SPEED / 30, 0.02f)
      << "it closes on the running chest at its speed";

  Bullet* flying = Shot(1, Runner() + glm::vec3(0, 1.3f, 5), robot);
  Deflected(flying);
  Frame();
  const glm::vec3 toRobot = glm::normalize(robot->target->transform.position() - flying->transform().position());
  // A dot product above 0.999 allows about 2.5 degrees between the heading and the aim point.
  EXPECT_GT(glm::dot(flying->transform().forward(), toRobot), 0.999f) << "it homes on the robot's aim point";

  // Another deflected bullet, already at the robot's body, kills it in the next step.
  Bullet* killer = Shot(2, BodyCentre(robot->object()), robot);
  Deflected(killer);
  // Read just before the step, so the difference below is that of the kill frame alone.
  const int score = gm->scorePlayer();
  Frame();
  ASSERT_TRUE(robot->isDeath);
  EXPECT_FALSE(killer->object().switchedOn());
  EXPECT_FALSE(robot->target->switchedOn());
  EXPECT_FALSE(flying->object().switchedOn()) << "gone in the frame of the kill, short of the robot";
  EXPECT_EQ(gm->scorePlayer(), score + 2 * gm->StageMultiplier()) << "only the killer scored";
}

// Before a start, during the revive offer and after the end, bullets neither turn nor move.
TEST_F(Actors, BulletsHangStillWhileNoGameRuns) {
  const char* phases[] = {"before the start", "revive offered", "game ended"};
  for (const char* phase : phases) {
    SCOPED_TRACE(phase);
    // Each pass returns to the state before a start, and the first phase simply stays there.
    gm->EndGame();
    const std::string p = phase;
    if (p != "before the start") Play();
    if (p == "revive offered") {
      // The advert has to be loaded before the death, or no revive would be offered and Die would
      // not return true.
      game->LoadAds();
      ASSERT_TRUE(gm->Die());
      ASSERT_EQ(gm->phase(), game::Phase::ReviveOffer);
    }
    if (p == "game ended") {
      // With the one revive used up, the death ends the game outright.
      game::RunPeer::reviveLeft(*gm) = false;
      gm->Die();
    }
    // Placed only after the phase is reached, because ending a game puts robots away.
    game::Enemy* robot = Robot(1, {5, 0, 30});
    Bullet* outbound = Shot(1, Runner() + glm::vec3(2, 1, 12), robot);
    Bullet* back = Shot(1, Runner() + glm::vec3(-2, 1, 12), robot);
    Deflected(back);
    const glm::vec3 a = outbound->transform().position(), b = back->transform().position();
    const glm::quat ra = outbound->transform().rotation();
    Frames(10);
    // Exact equality is intended: even a tiny step during the ten frames must fail.
    EXPECT_EQ(outbound->transform().position(), a);
    EXPECT_EQ(back->transform().position(), b);
    EXPECT_EQ(outbound->transform().rotation(), ra);
  }
}

}  // namespace
}  // namespace actors_test
