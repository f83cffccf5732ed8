#include <gtest/gtest.h>

#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "game/core/GameManager.h"
#include "game/core/ShieldBattery.h"
#include "game/core/UpgradeManager.h"
#include "tests/game/support/QuietManagers.h"
#include "tests/game/support/RunPeer.h"

namespace {

constexpr float FRAME = 1.0f / 30;

// The controller and its battery alone, at upgrade level 1: 14.2 units, 0.55 a second back.
struct Battery {
  Battery() {
    engine::SceneObject* managers = scene.CreateObject("Managers");
    gm = &quiet.Wire(*managers);
    battery = gm->battery;
    auto* upgrades = managers->Find<game::UpgradeManager>();
    upgrades->shieldCapacity = 14.2f;
    upgrades->shieldRecover = 0.55f;
    loop.Frame(FRAME);  // started: the battery checks its wiring
    battery->Fill();
  }
  testing_support::QuietManagers quiet;
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  game::GameManager* gm = nullptr;
  game::ShieldBattery* battery = nullptr;
};

// Held up from full it lasts 14.2 / 1.25 = 11.36 s; the step after the one that emptied it
// forces the shield down, and from there it charges again.
TEST(ShieldBattery, HeldUpItEmptiesAndTheNextStepForcesTheShieldDown) {
  Battery b;
  b.gm->StartGame();
  b.battery->Raise();
  int frames = 0;
  while (b.battery->charge() > 0 && frames < 400) {
    EXPECT_FALSE(b.battery->charging()) << "frame " << frames;
    b.loop.Frame(FRAME);
    ++frames;
  }
  EXPECT_EQ(frames, 341) << "11.36 s of shield";
  EXPECT_FALSE(b.battery->charging()) << "the emptying step itself leaves the shield up";
  b.loop.Frame(FRAME);
  EXPECT_TRUE(b.battery->charging()) << "forced down";
  const float low = b.battery->charge();
  b.loop.Frame(FRAME);
  EXPECT_NEAR(b.battery->charge(), low + 0.55f * FRAME, 1e-5f);
}

// It moves only while play runs unpaused, a full battery is not empty any more, and the
// charge is capped at the top before it changes.
TEST(ShieldBattery, ItStandsStillOutOfPlayAndWhilePaused) {
  Battery b;
  game::RunPeer::charge(*b.battery) = 5;
  b.loop.Frame(FRAME);
  EXPECT_FLOAT_EQ(b.battery->charge(), 5) << "in the menu";
  b.gm->StartGame();
  b.gm->Pause();
  b.loop.Frame(FRAME);
  EXPECT_FLOAT_EQ(b.battery->charge(), 5) << "paused";
  b.gm->Resume();
  b.loop.Frame(FRAME);
  EXPECT_NEAR(b.battery->charge(), 5 + 0.55f * FRAME, 1e-5f);

  game::RunPeer::charge(*b.battery) = 20;
  b.loop.Frame(FRAME);
  EXPECT_NEAR(b.battery->charge(), 14.2f + 0.55f * FRAME, 1e-5f) << "capped, then charged";

  b.battery->Raise();
  game::RunPeer::charge(*b.battery) = 0.01f;
  b.loop.Frame(FRAME);  // empties
  b.battery->Fill();
  b.loop.Frame(FRAME);
  EXPECT_FALSE(b.battery->charging()) << "a filled battery does not force the shield down";
}

// The HUD's bar shows the charge as a share of the capacity after each step.
TEST(ShieldBattery, TheGaugeShowsTheShareLeft) {
  Battery b;
  engine::Slider* bar = b.scene.CreateObject("Bar")->Add<engine::Slider>();
  b.battery->gauge = bar;
  b.gm->StartGame();
  b.battery->Raise();
  b.loop.Frame(FRAME);
  EXPECT_NEAR(bar->value(), (14.2f - 1.25f * FRAME) / 14.2f, 1e-5f);
}

}  // namespace
