#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/Autoplay.h"
#include "engine/ui/Slider.h"
#include "game/actors/Player.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"
#include "tests/game/support/BootedGame.h"
#include "tests/game/support/RunPeer.h"

using engine::SceneObject;
using testing_support::BootedGame;
using testing_support::TempSettings;

namespace {

// The real game, booted, with the bot as its only input.
struct BotGame {
  explicit BotGame(uint64_t seed = 1, Autoplay::Tuning tuning = {})
      : game(settings.path(), seed), bot(game.scene, tuning) {
    game.input->SetSource(&bot);
  }
  // Runs until a game is under way (the bot pressed start and tapped past the tutorial).
  bool StartPlaying(int maxFrames = 300) {
    if (!game.Boot()) return false;
    for (int i = 0; i < maxFrames; ++i) {
      game.Frame();
      if (gm()->isGameStarted()) return true;
    }
    return false;
  }
  // No robots and no bullets but the test's own.
  void ClearTheField() {
    game::ResourceManager* rm = game::ResourceManager::Instance();
    rm->DeactivateSpawner();
    rm->DespawnEnemy();
    rm->DespawnBullet();
  }
  SceneObject* AnyBullet() { return game::ResourceManager::Instance()->bulletDict.at(1).front(); }
  glm::vec3 Chest() { return game::ResourceManager::Instance()->bulletTarget->transform.position(); }
  game::GameManager* gm() { return game.handles.gameMaster; }
  game::UIManager& ui() { return *game.handles.uiMaster; }

  TempSettings settings;
  BootedGame game;
  Autoplay bot;
};

TEST(Autoplay, PressesStartAfterTheBootAndTapsPastTheTutorial) {
  BotGame g;
  ASSERT_TRUE(g.game.Boot());
  EXPECT_EQ(g.bot.stats().startPresses, 0) << "nothing is pressed during the boot";
  EXPECT_FALSE(g.gm()->isGameStarted());
  for (int i = 0; i < 120 && !g.gm()->isGameStarted(); ++i) g.game.Frame();
  ASSERT_TRUE(g.gm()->isGameStarted());
  EXPECT_EQ(g.bot.stats().startPresses, 1);
  EXPECT_EQ(g.bot.stats().otherPresses, 1) << "one tap on the tutorial card";
  EXPECT_TRUE(g.ui().inGame->liveInTree());
  EXPECT_FALSE(g.ui().mainMenu->liveInTree());
}

// One bullet, kept on a straight line at the chest at bullet speed: the bot waits while
// it is far, holds the finger down as it closes in, drags the stick along its bearing,
// and lifts once the bullet is gone.
TEST(Autoplay, HoldsTheShieldUpAtAnIncomingBulletAndSteersAlongItsBearing) {
  const struct {
    const char* side;
    glm::vec3 from;  // start, relative to the chest
  } cases[] = {{"right", {8, 0, 20}}, {"left", {-8, 0, 20}}, {"ahead", {0, 0, 20}}, {"wide right", {12, 0, 6}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    // Raised early, so that the steering shows well before the bullet lands.
    Autoplay::Tuning early;
    early.raiseAheadFrames = early.raiseTurnFrames = 8;
    early.holdFrames = 10;
    BotGame g(1, early);
    ASSERT_TRUE(g.StartPlaying());
    g.ClearTheField();
    g.game.Frames(3);
    ASSERT_FALSE(g.bot.holdingShield());

    SceneObject* bullet = g.AnyBullet();
    bullet->SetSwitchedOn(true);
    const float speed = 20.0f / 30;  // units a frame
    // Placed against the chest each frame: the character runs on meanwhile.
    glm::vec3 offset = c.from;
    bool heldFar = false, held = false, shieldUp = false;
    glm::vec2 stick{0.0f};
    glm::vec3 facing{0.0f};
    const SceneObject* shield = game::ResourceManager::Instance()->ply->shield;
    ASSERT_NE(shield, nullptr);
    while (glm::length(offset) > 2.2f) {
      bullet->transform.SetPosition(g.Chest() + offset);
      g.game.Frame();
      const float framesAway = (glm::length(offset) - 1.6f) / speed;
      if (framesAway > 20) heldFar = heldFar || g.bot.holdingShield();
      if (g.bot.holdingShield()) {
        held = true;
        stick = g.bot.stick();
        shieldUp = shield->liveInTree();
        facing = shield->parent()->transform.forward();
      }
      offset -= glm::normalize(offset) * speed;
    }
    EXPECT_FALSE(heldFar) << "the battery is spared while the bullet is far";
    ASSERT_TRUE(held);
    EXPECT_TRUE(g.game.input->GetPointer());
    // The stick points along the bullet's bearing on the ground: screen x is world x,
    // screen y is world z.
    const glm::vec2 bearing = glm::normalize(glm::vec2(c.from.x, c.from.z));
    EXPECT_NEAR(stick.x, bearing.x * 0.9f, 0.15f);
    EXPECT_NEAR(stick.y, bearing.y * 0.9f, 0.15f);
    EXPECT_NEAR(g.game.input->GetAxis("Horizontal"), stick.x, 0.05f) << "the joystick publishes what the bot holds";
    EXPECT_NEAR(g.game.input->GetAxis("Vertical"), stick.y, 0.05f);
    // And the shield is up, turned to the bullet.
    EXPECT_TRUE(shieldUp);
    const float bearingDegrees = glm::degrees(std::atan2(bearing.x, bearing.y));
    EXPECT_NEAR(glm::degrees(std::atan2(facing.x, facing.z)), bearingDegrees, 3.0f);

    bullet->SetSwitchedOn(false);
    g.game.Frames(2);
    EXPECT_FALSE(g.bot.holdingShield()) << "nothing threatens: the finger lifts";
    EXPECT_FALSE(g.game.input->GetPointer());
    EXPECT_EQ(g.bot.stats().raises, g.bot.stats().lowers);
  }
}

TEST(Autoplay, IgnoresABulletFlyingAway) {
  BotGame g;
  ASSERT_TRUE(g.StartPlaying());
  g.ClearTheField();
  g.game.Frames(3);
  SceneObject* bullet = g.AnyBullet();
  bullet->SetSwitchedOn(true);
  for (int i = 0; i < 30; ++i) {
    // A deflected one, leaving at three times the speed of an outbound one.
    bullet->transform.SetPosition(g.Chest() + glm::vec3(0, 0, 2.0f + static_cast<float>(i) * 2.0f));
    g.game.Frame();
    EXPECT_FALSE(g.bot.holdingShield()) << "frame " << i;
  }
}

TEST(Autoplay, LiftsWhenTheBatteryReadsEmpty) {
  BotGame g;
  ASSERT_TRUE(g.StartPlaying());
  g.ClearTheField();
  g.game.Frames(3);
  SceneObject* bullet = g.AnyBullet();
  bullet->SetSwitchedOn(true);
  // Closing slowly, so that it stays a threat for a long while.
  float away = 2.3f;
  auto step = [&] {
    bullet->transform.SetPosition(g.Chest() + glm::vec3(0, 0, away));
    g.game.Frame();
    away -= 0.2f;
  };
  step();
  step();
  ASSERT_TRUE(g.bot.holdingShield());
  game::RunPeer::charge(*g.gm()->battery) = 0;
  for (int i = 0; i < 4; ++i) step();
  EXPECT_FLOAT_EQ(g.ui().battery->value(), 0.0f);
  EXPECT_FALSE(g.bot.holdingShield());
}

TEST(Autoplay, RetriesFromTheResultScreen) {
  BotGame g;
  ASSERT_TRUE(g.StartPlaying());
  game::RunPeer::reviveLeft(*g.gm()) = false;
  g.gm()->Die();
  int frames = 0;
  while (!g.ui().resultScreen->liveInTree() && frames < 120) {
    g.game.Frame();
    ++frames;
  }
  ASSERT_TRUE(g.ui().resultScreen->liveInTree());
  EXPECT_FALSE(g.gm()->isGameStarted());
  for (int i = 0; i < 300 && !g.gm()->isGameStarted(); ++i) g.game.Frame();
  EXPECT_TRUE(g.gm()->isGameStarted()) << "a new game is under way";
  EXPECT_EQ(g.bot.stats().retryPresses, 1);
  EXPECT_EQ(g.bot.stats().startPresses, 1) << "a retry, not the way round the main menu";
}

// Nothing but the scene feeds the bot, so one seed plays one game.
TEST(Autoplay, ASeededRunPlaysTheSameWayTwice) {
  auto run = [](uint64_t seed) {
    BotGame g(seed);
    EXPECT_TRUE(g.StartPlaying());
    g.game.Frames(1800);
    const Autoplay::Stats& s = g.bot.stats();
    return std::to_string(s.raises) + "/" + std::to_string(s.framesHeld) + "/" + std::to_string(s.retryPresses) + "/" +
           std::to_string(g.gm()->scorePlayer()) + "/" + std::to_string(g.gm()->score()) + "/" +
           std::to_string(g.gm()->coin());
  };
  const std::string first = run(7);
  EXPECT_EQ(run(7), first);
}

}  // namespace
