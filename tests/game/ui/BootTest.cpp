/*
 * Boots the complete game frame by frame on a temporary settings file and checks both the way
 * there and the state it ends in. The tests cover the order and visibility of the screens, the
 * preloaded stage and world data, a stored setting reaching its toggle, and the loading bar
 * against the boot's own progress. TempSettings is declared before BootedGame in each test, so the
 * game is destroyed before the settings object it got its path from. The managers reached through
 * Instance() are read while the booted game is still alive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Resources.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/core/ShieldBattery.h"
#include "game/core/StageManager.h"
#include "game/core/UpgradeManager.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIMainMenu.h"
#include "game/world/ResourceManager.h"
#include "tests/game/support/BootedGame.h"

using testing_support::BootedGame;
using testing_support::TempSettings;

namespace {

TEST(Boot, LoadsTheScreensInOrderRunsThePreloadsAndEndsOnTheMainMenu) {
  TempSettings settings;
  BootedGame game(settings.path());
  game.Frames(2);  // the first load ends at the first physics step after the boot starts
  EXPECT_TRUE(game.handles.uiMaster->loadingScreen && game.handles.uiMaster->loadingScreen->switchedOn())
      << "the loading screen covers the boot";
  ASSERT_TRUE(game.Boot());

  game::UIManager& ui = *game.handles.uiMaster;
  const char* order[] = {"NewLoadingScreen", "VirtualJoystick", "HomeScreen",   "Upgrade",           "InGame",
                         "PauseScreen",      "TutorialScreen",  "ResultScreen", "LeaveConfirmation", "FadeScreen",
                         "DeflectScreen",    "RewardedAds"};
  // The count is asserted first because the loop below indexes twelve children; with fewer,
  // Child(i) would be asked for one that is not there.
  ASSERT_EQ(game.handles.canvas->childCount(), 12u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(game.handles.canvas->Child(i)->name, order[i]);

  EXPECT_TRUE(ui.mainMenu->switchedOn());
  for (engine::SceneObject* hidden :
       {ui.inGame, ui.upgradeScreen, ui.pauseScreen, ui.tutorialScreen, ui.resultScreen, ui.leaveConfirmation,
        ui.fadeScreen, ui.deflectScreen, ui.rewardAds, ui.loadingScreen, ui.cameraLoading})
    EXPECT_FALSE(hidden->switchedOn()) << hidden->name;

  // The preloads ran to the end, one after another.
  auto* gm = game.handles.gameMaster;
  // Stage 1 starts at distance 0 and is 30 long, so its end and its length are both 30 here.
  EXPECT_EQ(gm->stageCheck(), 30);
  EXPECT_EQ(gm->distanceTemp(), 30);
  EXPECT_EQ(game::StageManager::Instance()->stageCount, 1);
  EXPECT_FALSE(game::StageManager::Instance()->data.empty());
  auto* rm = game::ResourceManager::Instance();
  ASSERT_NE(rm->player, nullptr);
  EXPECT_NE(rm->ply, nullptr);
  EXPECT_EQ(rm->enemyDict.size(), 7u);
  EXPECT_EQ(rm->bulletDict.size(), 7u);

  ASSERT_NE(ui.upgradeManager, nullptr);
  EXPECT_FLOAT_EQ(gm->battery->charge(), ui.upgradeManager->shieldCapacity) << "the battery is full";
  EXPECT_FLOAT_EQ(ui.upgradeManager->shieldRecover, 0.55f) << "the battery's recover rate";
  EXPECT_NE(ui.iconJoystick, nullptr);
  EXPECT_NE(ui.battery, nullptr);
  // Over a hundred loads, one physics step each: the loading screen keeps drawing between them.
  EXPECT_GT(game.frame(), 60);
}

// A screen whose template is stored active comes to life as it is made, before the boot
// has set it up or made the managers it reads. Each one in turn, stored active, still
// boots to the main menu with every other screen hidden, and plays on from there.
TEST(Boot, EveryScreenStoredActiveStillBootsToTheMainMenu) {
  const char* screens[] = {"NewLoadingScreen", "VirtualJoystick", "HomeScreen",   "Upgrade",           "InGame",
                           "PauseScreen",      "TutorialScreen",  "ResultScreen", "LeaveConfirmation", "FadeScreen",
                           "DeflectScreen",    "RewardedAds",     "Options"};
  for (const char* name : screens) {
    // Names the screen in any failure below, since one test body runs for all the templates.
    SCOPED_TRACE(name);
    // Settings and game are built anew for each template, so a template registered as active for
    // one screen does not carry over to the next.
    TempSettings settings;
    BootedGame game(settings.path());
    const std::string path = std::string(game::UIManager::UI_PATH) + name;
    const engine::ObjectTemplate* stored = game.scene.resources.Find(path);
    ASSERT_NE(stored, nullptr);
    // The builder is copied out before the same path is registered again, so the new registration
    // does not depend on the entry it takes the place of. Only the active flag is meant to differ.
    auto build = stored->build;
    game.scene.resources.Register(path, std::move(build), true);
    ASSERT_TRUE(game.Boot());
    // Thirty more frames after the boot give a screen that woke early the time to show itself
    // again before visibility is checked.
    game.Frames(30);

    game::UIManager& ui = *game.handles.uiMaster;
    EXPECT_TRUE(ui.mainMenu->switchedOn());
    for (engine::SceneObject* hidden :
         {ui.inGame, ui.upgradeScreen, ui.pauseScreen, ui.tutorialScreen, ui.resultScreen, ui.leaveConfirmation,
          ui.fadeScreen, ui.deflectScreen, ui.rewardAds, ui.loadingScreen, ui.cameraLoading})
      EXPECT_FALSE(hidden->switchedOn()) << hidden->name;
    EXPECT_FALSE(game.handles.gameMaster->isGameStarted());
    game.handles.gameMaster->StartGame();  // and play goes on from the menu
    game.Frames(30);
    EXPECT_TRUE(game.handles.gameMaster->isGameStarted());
    // A score above zero shows that the run really advances, not just that the started flag was
    // set.
    EXPECT_GT(game.handles.gameMaster->score(), 0.0f);
  }
}

// The stored number is the reverse of the toggle: Music = 0 boots with the toggle on, Music = 1
// with it off.
TEST(Boot, MusicSettingDecidesTheSoundToggle) {
  struct Case {
    int music;
    bool toggleOn;
  } cases[] = {{0, true}, {1, false}};
  for (const Case& c : cases) {
    TempSettings settings;
    {
      // The value is written through a temporary store that is gone by the end of the statement,
      // before BootedGame is given the same path.
      engine::Log log;
      engine::SettingsStore(log, settings.path()).SetInt("Music", c.music);
    }
    BootedGame game(settings.path());
    ASSERT_TRUE(game.Boot());
    auto* menu = game.handles.uiMaster->mainMenu->Find<game::UIMainMenu>();
    EXPECT_EQ(menu->sound->isOn(), c.toggleOn) << "Music = " << c.music;
  }
}

TEST(Boot, TheLoadingBarFollowsTheBootToTheEnd) {
  TempSettings settings;
  BootedGame game(settings.path());
  game::UIManager& ui = *game.handles.uiMaster;
  float last = 0;
  float barMidway = 0;
  // The limit of 600 frames turns a boot that never finishes into a failed assertion after the
  // loop instead of an endless test.
  while (!ui.boot->finished() && game.frame() < 600) {
    game.Frame();
    const float progress = ui.boot->progress();
    // Progress may stand still for a frame but must not fall back, so each value is compared with
    // the one before.
    EXPECT_GE(progress, last) << "frame " << game.frame();
    EXPECT_LE(progress, 1.0f);
    last = progress;
    // The loading screen does not exist in the first frames and is hidden at the end; there is no
    // bar to read then, but progress is still checked.
    if (!ui.loadingScreen || !ui.loadingScreen->switchedOn()) continue;
    const float bar = ui.loadingScreen->Find<game::UILoading>()->bar->value();
    EXPECT_LE(bar, progress + 1e-6f) << "the bar never runs ahead of the boot";
    // Keeps the bar's last reading while progress lies strictly between a half and one. If no
    // frame falls in that range, barMidway stays 0 and the final check fails.
    if (progress > 0.5f && progress < 1.0f) barMidway = bar;
  }
  ASSERT_TRUE(ui.boot->finished());
  EXPECT_FLOAT_EQ(last, 1.0f);
  EXPECT_GT(barMidway, 0.4f) << "the bar moved with the loads";
}

}  // namespace
