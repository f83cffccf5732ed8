#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/actors/Shield.h"
#include "tests/game/actors/ActorFixture.h"
#include "tests/game/support/RunPeer.h"

namespace actors_test {
namespace {

class ShieldControl : public Actors {
protected:
  void SetUp() override {
    Actors::SetUp();
    shield = ply->shield->parent()->Find<game::Shield>();
    ASSERT_NE(shield, nullptr);
    ui->mainMenu->SetSwitchedOn(false);  // as the start button leaves it
    Play();
  }
  // A touch as the next frame's input brings it.
  void Press(glm::vec2 at) {
    game->script.PointerDown(game->frame() + 1, at);
    Frame();
  }
  void Lift(glm::vec2 at) {
    game->script.PointerUp(game->frame() + 1, at);
    Frame();
  }
  float Height() { return game->input->screenSize.y; }
  // Degrees the shield is turned to the right of straight ahead.
  float Yaw() const {
    const glm::vec3 f = shield->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  void Stick(float x, float y) {
    game->input->SetDeviceAxis("Horizontal", x);
    game->input->SetDeviceAxis("Vertical", y);
  }
  bool Raised() const { return ply->shield->switchedOn(); }
  bool IconShown() const { return ui->iconJoystick->object().switchedOn(); }

  game::Shield* shield = nullptr;
};

// The stick never points the shield backwards and at most about 84 degrees aside, and the
// turn is bounded once more on the rotation itself.
TEST_F(ShieldControl, TheStickIsClampedAndTheTurnBounded) {
  // Bounded: y of the unit rotation at most 0.6, so the widest turn is 2 asin(0.6 / |(0.6, w)|).
  const float widest = 2 * glm::degrees(std::atan2(0.6f, std::cos(std::atan2(0.9f, 0.1f) / 2)));
  const struct {
    float x, y, yaw;
  } rows[] = {
      {0, 0, 0},   // at rest: straight ahead
      {0, -1, 0},  // pulled back: still ahead
      {0.5f, 0.5f, 45}, {-0.3f, 1, glm::degrees(std::atan2(-0.3f, 1.0f))}, {1, 0, widest}, {-1, 0.05f, -widest},
  };
  EXPECT_LT(widest, 84.0f);
  EXPECT_GT(widest, 70.0f);
  for (const auto& r : rows) {
    SCOPED_TRACE("stick " + std::to_string(r.x) + ", " + std::to_string(r.y));
    Stick(r.x, r.y);
    Frame();
    EXPECT_NEAR(Yaw(), r.yaw, 0.1f);
    EXPECT_LE(std::abs(shield->inputX), game::Shield::MAX_SIDE);
    EXPECT_GE(shield->inputZ, game::Shield::MIN_FORWARD);
  }
}

// A finger down in the play area raises the shield and drains the battery; lifting it
// there lowers it. The top 17 % of the screen (the HUD's bar) does neither.
TEST_F(ShieldControl, TouchesRaiseAndLowerItOnlyInThePlayArea) {
  const glm::vec2 play{270, Height() * 0.5f}, top{270, Height() * 0.9f};
  const struct {
    const char* what;
    bool press;
    glm::vec2 at;
    bool raised;
  } steps[] = {
      {"pressed at the top", true, top, false},       {"lifted at the top", false, top, false},
      {"pressed in the play area", true, play, true}, {"lifted at the top", false, top, true},
      {"pressed at the top", true, top, true},        {"lifted in the play area", false, play, false},
  };
  int draws = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    mixer().ClearEvents();
    if (s.press)
      Press(s.at);
    else
      Lift(s.at);
    EXPECT_EQ(Raised(), s.raised);
    EXPECT_EQ(ply->particle->switchedOn(), s.raised);
    EXPECT_EQ(gm->battery->charging(), !s.raised) << "the battery drains while it is up";
    EXPECT_EQ(IconShown(), s.raised);
    draws += static_cast<int>(
        mixer().Count(engine::HeadlessMixer::Kind::OneShot, sound->audioSFX[game::SoundManager::SHIELD_DRAW]->name));
  }
  EXPECT_EQ(draws, 1) << "the draw sound with the one raise";
  EXPECT_FLOAT_EQ(shield->positionY, Height() * game::Shield::PLAY_AREA);
}

// Paused, the shield neither turns nor answers touches, but keeps its tint and still
// drops when the battery forces it down.
TEST_F(ShieldControl, PausedItHoldsItsTurnYetTintsAndDrops) {
  const glm::vec2 play{270, 300};
  Press(play);
  ASSERT_TRUE(Raised());
  Stick(0.5f, 0.5f);
  Frame();
  const float yaw = Yaw();
  game::RunPeer::isGamePaused(*gm) = true;
  scene().time.timeScale = 0;
  Stick(-0.5f, 0.5f);
  Lift(play);
  EXPECT_TRUE(Raised()) << "the lift is not heard while paused";
  EXPECT_NEAR(Yaw(), yaw, 1e-3f);
  game::RunPeer::combo(*gm) = 2;
  Frame();
  EXPECT_EQ(shield->t, 2);
  EXPECT_EQ(shield->shieldRend->material.color.x, shield->colorChange[2].r / 255.0f);
  gm->battery->Lower();  // the battery ran empty
  Frame();
  EXPECT_FALSE(Raised());
  EXPECT_FALSE(ply->particle->switchedOn());
}

}  // namespace
}  // namespace actors_test
