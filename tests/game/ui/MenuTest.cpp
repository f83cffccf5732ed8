/*
 * Drives the booted game through its home, upgrade and play screens and checks that what the
 * widgets show agrees with the state behind them. A test writes the run's state through RunPeer,
 * picks a screen with UIState (0 is home, 1 the upgrades), and then presses widgets with Tap or
 * calls the menu directly. State has to be written before the screen opens, because the screen
 * takes its texts from it. Prices and levels are read from the upgrade manager, so most
 * expectations follow the game's table instead of repeating its numbers.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/io/SettingsStore.h"
#include "engine/sdk/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/UpgradeManager.h"
#include "game/effects/SoundManager.h"
#include "game/ui/UIUpgrade.h"
#include "tests/game/support/RunPeer.h"
#include "tests/game/ui/UiFixture.h"

namespace {

class MenuTest : public testing_support::UiTest {
protected:
  game::UIUpgrade& upgrades() { return ScreenComponent<game::UIUpgrade>(ui().upgradeScreen); }
  // The balance is written first so that the screen opens on it; the frame then runs before the
  // caller reads or taps a button.
  void OpenUpgrades(int64_t coins) {
    game::RunPeer::coin(gm()) = coins;
    ui().UIState(1);
    game.Frame();
  }
  // The three rows as the screen shows them: {pressable, price, level}.
  struct Row {
    bool pressable;
    std::string price, level;
    // Lets a test compare all three rows in one EXPECT_EQ; the stream operator below is what
    // GoogleTest prints when they differ.
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& r) {
      return out << "{" << (r.pressable ? "pressable" : "locked") << ", " << r.price << ", " << r.level << "}";
    }
  };
  // Returns copies in the fixed order capacity, recover, immune, so an array taken before a
  // purchase keeps the old texts.
  std::array<Row, 3> Rows() {
    game::UIUpgrade& u = upgrades();
    return {Row{u.shieldCapacity->takesPresses, u.capacityText->text, u.capacityLevelText->text},
            Row{u.shieldRecover->takesPresses, u.recoverText->text, u.recoverLevelText->text},
            Row{u.immuneDuration->takesPresses, u.immuneText->text, u.immuneLevelText->text}};
  }
};

TEST_F(MenuTest, AnUpgradeIsPressableWithExactlyEnoughCoins) {
  // The shipped table prices the three tracks alike: the first level costs the factor.
  const int64_t price = ui().upgradeManager->table.shieldCapacity.priceFactor;
  // The loop below uses one price for all three rows, so unequal prices have to end the test here.
  ASSERT_EQ(ui().upgradeManager->currCostSCapacity, price);
  ASSERT_EQ(ui().upgradeManager->currCostSRecover, price);
  ASSERT_EQ(ui().upgradeManager->currCostBDuration, price);
  // The two sides of the boundary: at exactly the price all rows are pressable, one coin below
  // none is.
  for (int64_t coins : {price, price - 1}) {
    OpenUpgrades(coins);
    const bool pressable = coins >= price;
    for (const Row& row : Rows()) EXPECT_EQ(row.pressable, pressable) << coins << " coins";
    EXPECT_EQ(upgrades().coin->text, std::to_string(coins));
    // Goes back to the home screen so that the next pass opens the upgrades afresh with its own
    // balance.
    ui().UIState(0);
  }
  // One coin short: pressing the button buys nothing.
  OpenUpgrades(price - 1);
  Tap(*upgrades().shieldCapacity);
  EXPECT_EQ(gm().coin(), price - 1);
  EXPECT_EQ(ui().upgradeManager->sCapacityLevel, 1);
}

TEST_F(MenuTest, APurchaseRefreshesAllThreeRows) {
  const int64_t first = ui().upgradeManager->currCostSCapacity;
  // The second level costs four times the first. If the first cost 100, the test starts with 200
  // coins: buying capacity leaves 100 and a locked 400 row, while the other two rows are still
  // affordable with nothing to spare.
  const std::string one = std::to_string(first), two = std::to_string(4 * first);
  OpenUpgrades(2 * first);
  Tap(*upgrades().shieldCapacity);
  EXPECT_EQ(gm().coin(), first);
  EXPECT_EQ(upgrades().coin->text, one);
  // The outer parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(Rows(), (std::array<Row, 3>{Row{false, two, "LVL 2"}, Row{true, one, "LVL 1"}, Row{true, one, "LVL 1"}}));

  // Spends the rest, so the immune row locks too although its own level and price have not
  // changed.
  Tap(*upgrades().shieldRecover);
  EXPECT_EQ(gm().coin(), 0);
  EXPECT_EQ(upgrades().coin->text, "0");
  EXPECT_EQ(Rows(), (std::array<Row, 3>{Row{false, two, "LVL 2"}, Row{false, two, "LVL 2"}, Row{false, one, "LVL 1"}}))
      << "the last purchase made the other two unaffordable";
}

TEST_F(MenuTest, TheSoundToggleMutesEverythingAndRemembersIt) {
  game::SoundManager& sound = *game::SoundManager::Instance();
  engine::Toggle& toggle = *menu().sound;
  ASSERT_TRUE(toggle.isOn());
  // The stored "Music" value runs opposite to the toggle: 1 means muted, 0 means sound on. The
  // order of the cases matters, since each tap flips what the one before left, starting from on.
  struct Case {
    bool on;
    int music;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    Tap(toggle);
    EXPECT_EQ(toggle.isOn(), c.on);
    // The default of -1 is neither expected value, so a setting that was never written fails the
    // check.
    EXPECT_EQ(game.scene.settings().GetInt("Music", -1), c.music);
    EXPECT_EQ(sound.SFX->mute, !c.on);
    EXPECT_EQ(sound.BGM->mute, !c.on);
    EXPECT_EQ(menu().soundImage->sprite, menu().spriteSound[c.on ? 0 : 1]);
  }
}

TEST_F(MenuTest, TheHomeScreenShowsStageAndCoinsAndAsksForAVideoFromItsSecondShowing) {
  EXPECT_FALSE(menu().isFirst) << "the first showing, at the end of the boot, asked for nothing";
  int shown = 0, hidden = 0;
  menu().showCPVideo = [&] { ++shown; };
  menu().hideCPVideo = [&] { ++hidden; };
  game::RunPeer::coin(gm()) = 321;
  stage().stageCount = 4;
  ui().UIState(1);
  EXPECT_EQ(hidden, 1);
  // Switched on by hand so that the menu's delayed switching off can be seen.
  ui().fadeScreen->SetSwitchedOn(true);
  // The checks that follow run without a frame in between: the call itself asks for the video and
  // fills in the texts.
  ui().UIState(0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(menu().stageLevel->text, "Stage : 4");
  EXPECT_EQ(menu().highScore->text, "321");
  // At 30 frames a second this is 12 frames, and the 0.2 s below adds 6: the fade is looked at 0.4
  // s and 0.6 s after the menu shows, on either side of the half second.
  RunSeconds(0.4f);
  EXPECT_TRUE(ui().fadeScreen->switchedOn());
  RunSeconds(0.2f);
  EXPECT_FALSE(ui().fadeScreen->switchedOn()) << "0.5 s after the menu shows";
  menu().showCPVideo = nullptr;  // the counters go before the scene does
  menu().hideCPVideo = nullptr;
}

TEST_F(MenuTest, StartingAGameFillsTheBatteryFromTheStageStartAndReportsTheStage) {
  stage().stageCount = 12;
  // The new score is the stage's start less the distance: 105 - 40 = 65. The old score of 99, the
  // nearly empty battery and the spent revive are there to be replaced.
  game::RunPeer::stageCheck(gm()) = 105;
  game::RunPeer::distanceTemp(gm()) = 40;
  game::RunPeer::score(gm()) = 99;
  game::RunPeer::charge(*gm().battery) = 1;
  game::RunPeer::reviveLeft(gm()) = false;
  ui().isTutorial = true;
  menu().StartClick();
  EXPECT_TRUE(gm().isGameStarted());
  EXPECT_FLOAT_EQ(gm().score(), 65.0f);
  EXPECT_TRUE(gm().reviveLeft());
  EXPECT_FLOAT_EQ(gm().battery->charge(), ui().upgradeManager->shieldCapacity);
  EXPECT_TRUE(hud().pauseButton->object().switchedOn());
  const auto& events = game.scene.System<engine::AnalyticsService>().recorder()->events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().status, engine::ProgressionStatus::Start);
  EXPECT_EQ(events.back().field1, engine::Application::version);
  // The stage number is padded with zeros to five digits, so 12 is reported as 00012.
  EXPECT_EQ(events.back().field2, "00012");
}

// A level bought in the upgrade screen applies to the next charge, not the next launch.
TEST_F(MenuTest, BoughtUpgradesApplyToTheBatteryAtOnce) {
  // The tracks cost the same at first, so twice one price pays for exactly one level of each of
  // the two bought below.
  OpenUpgrades(2 * ui().upgradeManager->currCostSCapacity);
  Tap(*upgrades().shieldRecover);
  Tap(*upgrades().shieldCapacity);
  ASSERT_EQ(ui().upgradeManager->sRecoverLevel, 2);
  ASSERT_EQ(ui().upgradeManager->sCapacityLevel, 2);
  const float rate = ui().upgradeManager->shieldRecover;
  ASSERT_FLOAT_EQ(rate, 0.6f);
  ui().UIState(0);
  StartPlay();
  // Set after StartPlay, because starting a game fills the battery and would overwrite it.
  game::RunPeer::charge(*gm().battery) = 1;
  gm().battery->Lower();
  // Thirty frames are one second, so at the bought rate of 0.6 the charge goes from 1 to 1.6. The
  // bar shows that as a fraction of the bought capacity.
  game.Frames(30);
  EXPECT_NEAR(gm().battery->charge(), 1 + rate, 1e-4) << "one second of charging at the bought rate";
  EXPECT_NEAR(ui().battery->value(), (1 + rate) / ui().upgradeManager->shieldCapacity, 1e-3);
}

// The stick's touch area covers most of the screen; outside play a press beside a
// button must not draw its ring over the menus. In play the same press does.
TEST_F(MenuTest, OnlyPlayLetsPressesReachTheStick) {
  engine::Joystick& stick = *ui().joystick;
  const glm::vec2 beside = menu().startButton->Find<engine::UiRect>()->screenRect().center() +
                           glm::vec2(0, 150);  // pixels: between the play button and the coins
  // Looks at the stick while the finger is still down, then lifts it so that the next call starts
  // without a press. Being held or showing the ring both count, so a false result rules out the
  // two together.
  auto press = [&] {
    game.script.PointerDown(game.frame() + 1, beside);
    game.Frame();
    const bool held = stick.isHeld() || stick.background->object().switchedOn();
    game.script.PointerUp(game.frame() + 1, beside);
    game.Frame();
    return held;
  };
  // The stick's object is live even on the main menu, so a refused press below is not explained by
  // a hidden widget.
  ASSERT_TRUE(Shown(ui().virtualJoystick));
  EXPECT_FALSE(press()) << "main menu";
  ui().UIState(1);
  game.Frame();
  EXPECT_FALSE(press()) << "upgrade screen";
  ui().UIState(0);
  StartPlay();
  EXPECT_TRUE(press()) << "in play";
}

}  // namespace
