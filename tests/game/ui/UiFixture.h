#pragma once
#include <gtest/gtest.h>

#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIManager.h"
#include "tests/game/support/BootedGame.h"
#include "tests/game/support/RunPeer.h"

namespace testing_support {

// The real scene, booted to the main menu, with the screens and managers at hand and
// the player's input scripted one frame ahead.
class UiTest : public ::testing::Test {
public:  // open to the cases of table-driven tests
  void SetUp() override { ASSERT_TRUE(game.Boot()) << "the boot never ended"; }

  game::UIManager& ui() { return *game.handles.uiMaster; }
  game::GameManager& gm() { return *game.handles.gameMaster; }
  game::StageManager& stage() { return *game::StageManager::Instance(); }
  game::UIGameplay& hud() { return *ui().UIG; }
  game::UIMainMenu& menu() { return *ui().mainMenu->Find<game::UIMainMenu>(); }
  template <class T>
  T& ScreenComponent(engine::SceneObject* screen) {
    return *screen->Find<T>();
  }

  // Starts a game from the main menu without the first-run tutorial.
  void StartPlay() {
    ui().isTutorial = true;
    menu().StartClick();
    game.Frame();
  }

  // A finger down on the widget's centre in the next frame and up in the one after, as
  // the UI delivers a press.
  void Tap(engine::Component& widget) {
    const glm::vec2 at = widget.Find<engine::UiRect>()->screenRect().center();
    game.script.PointerDown(game.frame() + 1, at);
    game.script.PointerUp(game.frame() + 2, at);
    game.Frames(2);
  }
  void PressBack() {
    game.script.Back(game.frame() + 1);
    game.Frame();
  }
  // The app goes to the background in the next frame and comes back in the one after.
  void VisitTheBackground() {
    game.script.Add({game.frame() + 1, engine::ScriptedInput::Kind::Background, {}, {}, 0});
    game.script.Add({game.frame() + 2, engine::ScriptedInput::Kind::Foreground, {}, {}, 0});
    game.Frames(2);
  }
  // The character down with no revive left: the game ends as a lost one.
  void Lose() {
    game::RunPeer::reviveLeft(gm()) = false;
    gm().Die();
  }
  void RunSeconds(float seconds) { game.Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }

  static bool Shown(const engine::SceneObject* screen) { return screen && screen->liveInTree(); }

  TempSettings settings;
  BootedGame game{settings.path()};
};

}  // namespace testing_support
