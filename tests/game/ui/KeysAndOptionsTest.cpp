// Play and menus without a pointer, and the options screen, on the real booted game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoBackend.h"
#include "engine/video/VideoPlayer.h"
#include "game/actors/Player.h"
#include "game/effects/SoundManager.h"
#include "game/services/CPVideo.h"
#include "game/services/SDKController.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/FlashFade.h"
#include "game/ui/UIConsent.h"
#include "game/ui/UIOptions.h"
#include "game/world/ResourceManager.h"
#include "tests/game/ui/UiFixture.h"

namespace {

using Command = engine::Input::Command;
using game::UIOptions;
using testing_support::UiTest;

class KeysTest : public UiTest {
public:
  void Key(Command c) {
    game.script.CommandDown(game.frame() + 1, c);
    game.script.CommandUp(game.frame() + 2, c);
    game.Frames(2);
  }
  engine::FocusSystem& focus() { return game.scene.System<engine::FocusSystem>(); }
  static bool Within(const engine::SceneObject* o, const engine::SceneObject* screen) {
    for (; o; o = o->parent())
      if (o == screen) return true;
    return false;
  }
  engine::SceneObject* Focused() { return focus().focused() ? &focus().focused()->object() : nullptr; }
  UIOptions& OpenOptions() {
    game::UIOptions::Open(game.scene);
    game.Frame();
    return *ui().optionsScreen->Find<game::UIOptions>();
  }
  game::DesktopOptions& options() { return *game.scene.FindComponent<game::DesktopOptions>(); }
};
// Every screen with buttons: the focus starts on the screen's main button, shown at once
// when the screen was opened by a key and by the first key otherwise; Tab visits each of
// its buttons once and no other screen's, and Enter presses.
struct FocusCase {
  const char* name;
  std::function<void(KeysTest&)> open;
  std::function<engine::SceneObject*(KeysTest&)> screen;
  size_t buttons;
  const char* firstFocus;
  std::function<void(KeysTest&)> afterEnter;  // what pressing the first focus did
  bool openedByKey = false;
};

class FocusTest : public KeysTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, KeysReachEveryButtonOfTheScreenOnTopAndPressThem) {
  const FocusCase& c = GetParam();
  c.open(*this);
  engine::SceneObject* screen = c.screen(*this);
  ASSERT_TRUE(Shown(screen));
  EXPECT_EQ(focus().ringVisible(), c.openedByKey);
  if (!c.openedByKey) Key(Command::Down);
  ASSERT_NE(Focused(), nullptr);
  EXPECT_TRUE(focus().ringVisible());
  EXPECT_EQ(Focused()->name, c.firstFocus);
  engine::SceneObject* first = Focused();

  std::vector<engine::SceneObject*> seen;
  for (size_t i = 0; i < c.buttons; ++i) {
    EXPECT_TRUE(Within(Focused(), screen)) << Focused()->name << " is not on the screen on top";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), Focused()), 0) << Focused()->name << " twice";
    seen.push_back(Focused());
    Key(Command::Next);
  }
  EXPECT_EQ(Focused(), first) << "Tab wraps after " << c.buttons << " buttons";
  Key(Command::Previous);
  EXPECT_EQ(Focused(), seen.back());
  Key(Command::Next);

  ASSERT_EQ(Focused(), first);
  Key(Command::Submit);
  c.afterEnter(*this);
}

const FocusCase kScreens[] = {
    {"MainMenu", [](KeysTest&) {}, [](KeysTest& f) { return f.ui().mainMenu; }, 5, "Start",
     [](KeysTest& f) { EXPECT_TRUE(f.Shown(f.ui().tutorialScreen)); }},
    {"Upgrades", [](KeysTest& f) { f.ui().UIState(1); }, [](KeysTest& f) { return f.ui().upgradeScreen; }, 1, "Home",
     [](KeysTest& f) { EXPECT_TRUE(f.Shown(f.ui().mainMenu)); }},
    {"Pause",
     [](KeysTest& f) {
       f.StartPlay();
       f.Key(Command::Pause);
     },
     [](KeysTest& f) { return f.ui().pauseScreen; }, 3, "Resume",
     [](KeysTest& f) { EXPECT_FALSE(f.gm().isGamePaused()); }, true},
    {"LeaveConfirmation", [](KeysTest& f) { f.PressBack(); }, [](KeysTest& f) { return f.ui().leaveConfirmation; }, 2,
     "No", [](KeysTest& f) { EXPECT_TRUE(f.Shown(f.ui().mainMenu)); }},
    {"Result",
     [](KeysTest& f) {
       f.StartPlay();
       f.Lose();
       f.RunSeconds(1.3f);
     },
     [](KeysTest& f) { return f.ui().resultScreen; }, 2, "Retry",
     [](KeysTest& f) {
       f.RunSeconds(1.5f);
       EXPECT_TRUE(f.gm().isGameStarted());
     }},
    {"Options", [](KeysTest& f) { f.OpenOptions(); }, [](KeysTest& f) { return f.ui().optionsScreen; }, 10, "Back",
     [](KeysTest& f) {
       EXPECT_FALSE(f.Shown(f.ui().optionsScreen));
       EXPECT_TRUE(f.Shown(f.ui().mainMenu));
     }},
};

// The case name becomes the test's suffix, so it must be unique and made of letters and digits, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(EveryScreen, FocusTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return info.param.name; });

// A screen that opens while the keys are in use has its main button focused at once, so
// the first key acts on it; no key goes to a widget of the screen before.
TEST_F(KeysTest, TheFirstKeyOnANewScreenActsOnItsMainButton) {
  // The leave question, asked by the back key over a main menu worked by keys: Left, Enter
  // is YES (it sits left of NO).
  Key(Command::Down);
  ASSERT_EQ(Focused(), &menu().startButton->object());
  PressBack();
  ASSERT_TRUE(Shown(ui().leaveConfirmation));
  EXPECT_EQ(Focused()->name, "No") << "focused as the dialog opened";
  Key(Command::Left);
  EXPECT_EQ(Focused()->name, "Yes");
  Key(Command::Submit);
  EXPECT_TRUE(game.scene.app.quitRequested());
}

TEST(KeysAfterConsent, OneEnterOnTheMainMenuAfterTheConsentQuestionStartsAGame) {
  testing_support::TempSettings settings;
  testing_support::BootedGame game(settings.path(), 1, /*askConsent=*/true);
  ASSERT_TRUE(game.Boot());
  game::UIConsent& consent = *game.handles.consent;
  ASSERT_TRUE(consent.isOpen());
  auto key = [&](Command c) {
    game.script.CommandDown(game.frame() + 1, c);
    game.script.CommandUp(game.frame() + 2, c);
    game.Frames(2);
  };
  auto& focus = game.scene.System<engine::FocusSystem>();
  key(Command::Down);
  focus.Focus(consent.confirm);
  key(Command::Submit);
  ASSERT_FALSE(consent.isOpen());
  key(Command::Submit);
  EXPECT_TRUE(game.handles.uiMaster->tutorialScreen->liveInTree()) << "START was pressed";
}

TEST_F(KeysTest, TheReviveOfferWorkedByKeysInPlay) {
  game.LoadAds();
  StartPlay();
  Key(Command::Shield);  // the player plays by keys
  ASSERT_TRUE(gm().Die());
  ASSERT_EQ(gm().phase(), game::Phase::ReviveOffer);
  game.Frame();
  EXPECT_TRUE(focus().ringVisible());
  EXPECT_EQ(Focused()->name, "Watch");
  Key(Command::Down);
  EXPECT_EQ(Focused()->name, "Skip");
  Key(Command::Submit);
  EXPECT_FALSE(Shown(ui().rewardAds)) << "declined";
  EXPECT_EQ(game.house->shownCount(engine::HouseAdNetwork::Format::Rewarded), 0);
}

TEST_F(KeysTest, TheRingIsNeverDrawnOverAHiddenWidget) {
  Key(Command::Down);
  ASSERT_EQ(Focused(), &menu().startButton->object());
  ui().UIState(1);  // the upgrade screen, opened between two keys
  game.Frame();
  ASSERT_TRUE(focus().ringVisible());
  EXPECT_TRUE(Focused()->liveInTree());
  EXPECT_EQ(Focused()->name, "Home");
  // A press that closes its own screen: the frame that shows the next one shows its focus.
  game.script.CommandDown(game.frame() + 1, Command::Submit);
  game.Frame();
  ASSERT_TRUE(Shown(ui().mainMenu));
  EXPECT_EQ(Focused(), &menu().startButton->object()) << "settled before drawing";
}

// In play the turn keys are the arrows: nothing of the HUD takes the focus, and the ring
// of the menu's START does not stay where it was (over the battery bar).
TEST_F(KeysTest, TheHudTakesNoFocusInPlay) {
  ui().isTutorial = true;
  Key(Command::Down);
  ASSERT_EQ(Focused(), &menu().startButton->object());
  Key(Command::Submit);
  ASSERT_TRUE(gm().isGameStarted());
  engine::SceneObject& shield = *game::ResourceManager::Instance()->ply->shield;
  game.script.CommandDown(game.frame() + 1, Command::Shield);
  game.Frame();
  EXPECT_FALSE(focus().ringVisible());
  for (Command c : {Command::Left, Command::Left, Command::Down, Command::Right, Command::Next, Command::Left}) {
    Key(c);
    EXPECT_EQ(Focused(), nullptr);
  }
  focus().Focus(hud().batteryShield);
  for (int i = 0; i < 12; ++i) Key(Command::Left);
  EXPECT_EQ(Focused(), nullptr) << "a focus put on the bar is dropped";
  EXPECT_GT(hud().batteryShield->value(), 0.8f);
  EXPECT_TRUE(shield.switchedOn());
}

TEST_F(KeysTest, InPlayTheShieldKeyIsAHeldFingerAndSpaceOpensNothing) {
  StartPlay();
  engine::SceneObject& shield = *game::ResourceManager::Instance()->ply->shield;
  game.script.CommandDown(game.frame() + 1, Command::Shield);
  game.script.CommandDown(game.frame() + 1, Command::Submit);  // Space is both
  game.Frame();
  EXPECT_TRUE(shield.switchedOn());
  EXPECT_FALSE(gm().battery->charging()) << "the battery drains";
  EXPECT_FALSE(gm().isGamePaused()) << "the HUD's pause button is out of the keys' reach";
  game.Frames(30);
  EXPECT_TRUE(shield.switchedOn()) << "held, it stays up";
  game.script.CommandUp(game.frame() + 1, Command::Shield);
  game.Frames(2);
  EXPECT_FALSE(shield.switchedOn());
  EXPECT_TRUE(gm().battery->charging());
}

TEST_F(KeysTest, ThePauseKeyPausesAndResumesButNotUnderTheOptionsScreen) {
  StartPlay();
  Key(Command::Pause);
  EXPECT_TRUE(gm().isGamePaused());
  OpenOptions();
  Key(Command::Pause);
  EXPECT_TRUE(gm().isGamePaused()) << "the options screen is on top";
  PressBack();
  EXPECT_FALSE(Shown(ui().optionsScreen));
  EXPECT_TRUE(gm().isGamePaused()) << "the back key closed the options, nothing more";
  EXPECT_TRUE(Shown(ui().pauseScreen));
  Key(Command::Pause);
  EXPECT_FALSE(gm().isGamePaused());
}

TEST_F(KeysTest, TheShieldKeyDismissesTheTutorial) {
  menu().StartClick();
  game.Frame();
  ASSERT_TRUE(Shown(ui().tutorialScreen));
  Key(Command::Shield);
  EXPECT_FALSE(Shown(ui().tutorialScreen));
  EXPECT_TRUE(gm().isGameStarted());
}

// The tutorial and the idle hint speak of what the player last used, keys as bound; the
// idle hint stays away while the shield is held up by its key.
TEST_F(KeysTest, HintsNameTheInputInUse) {
  menu().StartClick();
  game.Frame();
  ASSERT_TRUE(Shown(ui().tutorialScreen));
  engine::SceneObject& card = *ui().tutorialScreen->FindChild("Card");
  auto said = [&](const char* line) { return card.FindChild(line)->Find<engine::Text>()->text; };
  auto use = [&](engine::ScriptedInput::Kind kind, const char* name) {
    game.script.Add({game.frame() + 1, kind, {}, name, 0});
    game.Frame();
  };
  EXPECT_EQ(said("Raise"), "Hold to raise the shield");
  EXPECT_EQ(said("Go"), "Tap to start");
  use(engine::ScriptedInput::Kind::KeyName, "Space");
  EXPECT_EQ(said("Raise"), "Hold Space to raise the shield");
  EXPECT_EQ(said("Aim"), "Left/Right to aim at bullets");
  EXPECT_EQ(said("Go"), "Press Space to start");
  use(engine::ScriptedInput::Kind::PadButtonName, "x");
  EXPECT_EQ(said("Raise"), "Hold A to raise the shield");
  EXPECT_EQ(said("Aim"), "Left stick to aim at bullets");
  options().Bind(game::DesktopOptions::Bindable::Shield, false, "Left Shift");
  use(engine::ScriptedInput::Kind::KeyName, "Q");
  EXPECT_EQ(said("Raise"), "Hold Left Shift to raise the shield") << "as bound";
  options().Bind(game::DesktopOptions::Bindable::TurnLeft, false, "Q");
  game.Frame();
  EXPECT_EQ(said("Aim"), "Q/Right to aim at bullets");
  options().Bind(game::DesktopOptions::Bindable::TurnLeft, false, "Left");

  Key(Command::Shield);  // past the tutorial, by keys
  ASSERT_TRUE(gm().isGameStarted());
  game::ResourceManager::Instance()->DeactivateSpawner();  // nothing ends this game meanwhile
  game::ResourceManager::Instance()->DespawnEnemy();
  const engine::Text& hint = *hud().tutorial->FindChild("Text")->Find<engine::Text>();
  game.script.CommandDown(game.frame() + 1, Command::Shield);
  RunSeconds(4);
  EXPECT_FALSE(hud().tutorial->switchedOn()) << "the shield is up";
  game.script.CommandUp(game.frame() + 1, Command::Shield);
  RunSeconds(2.7f);
  ASSERT_TRUE(hud().tutorial->switchedOn()) << "2.5 s after the key let go";
  EXPECT_EQ(hint.text, "Hold Left Shift to raise the shield, Left/Right to turn it");
}

// Feeds the names of keys and pad buttons pressed, as the backend does.
class NamedKeys : public engine::InputSource {
public:
  // Wraps the source the fixture already uses. It keeps only a reference, so the inner source must
  // outlive it.
  explicit NamedKeys(engine::InputSource& inner) : inner_(inner) {}
  void Poll(engine::Input& input) override {
    // The inner source is still polled, so scripted taps and commands go on working while key
    // names are fed in.
    inner_.Poll(input);
    // The exchange empties the name as it is handed over, so a name set by a test counts as
    // pressed in one poll and not in the next.
    input.SetKeyPressed(std::exchange(key, ""));
    input.SetPadButtonPressed(std::exchange(pad, ""));
  }
  std::string key, pad;

private:
  engine::InputSource& inner_;
};

TEST_F(KeysTest, OptionsAreAppliedAtOnceStoredAndBackAfterARelaunch) {
  UIOptions& screen = OpenOptions();
  // The music slider dragged from its right end to 40 %, the effects one stepped down by a key.
  const engine::Rect bar = screen.music.bar->Find<engine::UiRect>()->screenRect();
  const float y = bar.center().y;
  game.script.PointerDown(game.frame() + 1, {bar.max.x - 1, y});
  game.script.PointerMove(game.frame() + 2, {bar.min.x + bar.width() * 0.2f, y});
  game.script.PointerMove(game.frame() + 3, {bar.min.x + bar.width() * 0.4f, y});
  game.script.PointerUp(game.frame() + 4, {bar.min.x + bar.width() * 0.4f, y});
  game.Frames(4);
  EXPECT_EQ(options().musicVolume, 40);
  EXPECT_EQ(screen.music.percent->text, "40%");
  focus().Focus(screen.effects.bar);
  Key(Command::Left);
  EXPECT_EQ(Focused(), &screen.effects.bar->object()) << "the arrow stepped the slider, not the focus";
  Tap(*screen.fullscreen.button);
  Tap(*screen.vsync.button);
  Tap(*screen.haptics.button);
  Tap(*screen.reduceFlashing.button);
  NamedKeys keys(game.script);
  game.input->SetSource(&keys);
  Tap(*screen.controls.button);
  Tap(*screen.bindings[0].key.button);
  EXPECT_EQ(screen.bindings[0].key.caption->text, "PRESS A KEY");
  keys.key = "Left Shift";
  game.Frame();
  Tap(*screen.bindings[2].pad.button);
  keys.pad = "y";
  game.Frame();

  auto check = [](testing_support::BootedGame& g, const char* when) {
    SCOPED_TRACE(when);
    auto* sound = game::SoundManager::Instance();
    EXPECT_FLOAT_EQ(sound->BGM->volume, 0.4f);
    EXPECT_FLOAT_EQ(sound->SFX->volume, 0.9f);
    EXPECT_TRUE(g.scene.app.fullscreen());
    EXPECT_FALSE(g.scene.app.vsync());
    EXPECT_FALSE(g.scene.System<engine::HapticsSystem>().enabled);
    EXPECT_EQ(g.handles.uiMaster->deflectScreen->Find<game::FlashFade>()->peakAlpha, 20) << "a quarter of 80";
    EXPECT_EQ(g.input->bindings.shield.key, "Left Shift");
    EXPECT_EQ(g.input->bindings.back.padButton, "y");
    EXPECT_EQ(g.input->bindings.pause.key, "P") << "untouched bindings keep their defaults";
  };
  game.Frame();
  check(game, "at once");
  EXPECT_FALSE(screen.fullscreen.face->color == screen.vsync.face->color) << "on and off look different";
  EXPECT_EQ(screen.vsync.caption->text, "OFF");
  game.input->SetSource(&game.script);

  testing_support::BootedGame relaunched(settings.path());
  ASSERT_TRUE(relaunched.Boot());
  relaunched.Frame();
  check(relaunched, "after a relaunch");
}

// Every control of the options screen, on both its pages, with a slider's handle at either
// end, lies on its card.
TEST_F(KeysTest, TheOptionsControlsStayOnTheCard) {
  UIOptions& screen = OpenOptions();
  screen.music.bar->SetValueQuietly(100);
  screen.effects.bar->SetValueQuietly(0);
  game.Frame();
  const engine::SceneObject* card = ui().optionsScreen->FindChild("Dialog");
  ASSERT_NE(card, nullptr);
  const engine::Rect inside = card->Find<engine::UiRect>()->screenRect();
  std::vector<engine::UiRect*> rects;
  card->FindAllInTree(rects, true);
  EXPECT_GT(rects.size(), 60u) << "both pages";
  for (const engine::UiRect* r : rects) {
    const engine::Rect rect = r->screenRect();
    EXPECT_TRUE(rect.min.x >= inside.min.x && rect.max.x <= inside.max.x && rect.min.y >= inside.min.y &&
                rect.max.y <= inside.max.y)
        << r->object().name << " reaches off the card";
  }
}

// A key or button that another action of play (or of the menus) has is swapped, and the
// player is told; the game's own keys are refused; a reset puts every binding back.
TEST_F(KeysTest, RebindingSwapsAConflictSaysSoAndCanBeReset) {
  UIOptions& screen = OpenOptions();
  NamedKeys keys(game.script);
  game.input->SetSource(&keys);
  Tap(*screen.controls.button);
  ASSERT_TRUE(Shown(screen.controlsPage));
  auto bindTo = [&](size_t row, bool pad, const char* name) {
    Tap(*(pad ? screen.bindings[row].pad.button : screen.bindings[row].key.button));
    (pad ? keys.pad : keys.key) = name;
    game.Frame();
    EXPECT_FALSE(screen.waitingForBinding());
  };
  engine::Input::Bindings& b = game.input->bindings;
  bindTo(0, false, "P");  // the shield to the pause key
  EXPECT_EQ(b.shield.key, "P");
  EXPECT_EQ(b.pause.key, "Space") << "swapped";
  EXPECT_EQ(screen.status->text, "P was Pause's: Pause now has Space");
  EXPECT_EQ(screen.bindings[1].key.caption->text, "Space");
  bindTo(0, true, "start");
  EXPECT_EQ(b.shield.padButton, "start");
  EXPECT_EQ(b.pause.padButton, "a");
  EXPECT_EQ(screen.status->text, "Start was Pause's: Pause now has A");
  bindTo(3, false, "Q");  // turn left, on a key of its own
  EXPECT_EQ(b.turnLeft.key, "Q");
  EXPECT_EQ(screen.status->text, "");
  bindTo(5, false, "Q");  // menu up may share it: menus and play are apart
  EXPECT_EQ(b.menuUp.key, "Q");
  EXPECT_EQ(b.turnLeft.key, "Q");
  bindTo(1, false, "F12");
  EXPECT_EQ(b.pause.key, "Space") << "refused";
  EXPECT_EQ(screen.status->text, "F12 is the game's own key: pick another");
  EXPECT_FALSE(screen.bindings[3].pad.button->takesPresses) << "a pad turns with its stick";
  EXPECT_EQ(screen.bindings[3].pad.caption->text, "Stick");

  Tap(*screen.reset);
  const engine::Input::Bindings defaults;
  EXPECT_EQ(b.shield.key, defaults.shield.key);
  EXPECT_EQ(b.pause.padButton, defaults.pause.padButton);
  EXPECT_EQ(b.menuUp.key, defaults.menuUp.key);
  EXPECT_EQ(game.scene.settings().GetString("BindTurnLeftKey", ""), "Left") << "stored";
  game.input->SetSource(&game.script);
}

TEST_F(KeysTest, EscapeCancelsARebindingAndTheTutorialCanBeShownAgain) {
  StartPlay();  // the tutorial has been seen in this run
  Lose();
  RunSeconds(1.3f);
  ui().resultScreen->SetSwitchedOn(false);
  ui().mainMenu->SetSwitchedOn(true);
  gm().EndGame();
  UIOptions& screen = OpenOptions();
  NamedKeys keys(game.script);
  game.input->SetSource(&keys);
  Tap(*screen.controls.button);
  Tap(*screen.bindings[1].key.button);
  keys.key = "Escape";
  game.script.Back(game.frame() + 1);
  game.Frame();
  EXPECT_FALSE(screen.waitingForBinding());
  EXPECT_TRUE(Shown(screen.controlsPage)) << "the Escape ended the wait, not the page";
  EXPECT_EQ(game.input->bindings.pause.key, "P");
  PressBack();
  EXPECT_TRUE(Shown(screen.generalPage)) << "the back key leaves the controls page first";
  EXPECT_TRUE(Shown(ui().optionsScreen));

  Tap(*screen.tutorial.button);
  EXPECT_EQ(screen.tutorial.caption->text, "NEXT GAME");
  Tap(*screen.back);
  menu().StartClick();
  game.Frame();
  EXPECT_TRUE(Shown(ui().tutorialScreen));
}

}  // namespace

namespace {

// The promotion panel has a canvas of its own above the screens'. Over the menu a tap on
// it opens its link and reaches nothing below it; a dialog opened over the menu (the
// options, the consent question) stops it; and were it left over the options, a tap on
// the part of a switch it hides would not reach the switch.
TEST_F(KeysTest, ThePromotionPanelGivesWayToDialogsAndNeverPassesATapOn) {
  game::CPVideo& panel = *game.handles.sdkController->cpVideo;
  const std::string link = "https://promo.example/app";
  const std::string clip = "https://promo.example/clip.webm";
  game.scene.System<engine::VideoService>().cacheDir =
      (std::filesystem::path(settings.path()).parent_path() / "clips").string();
  std::filesystem::create_directories(game.scene.System<engine::VideoService>().cacheDir);
  std::ofstream(panel.videoPlayer->CachePath(clip)) << "a clip";  // already fetched
  auto showPanel = [&] {
    panel.Play("App", clip, link);
    game.Frame();
    ASSERT_TRUE(panel.faceShown());
  };
  auto tapAt = [&](glm::vec2 at) {
    game.script.PointerDown(game.frame() + 1, at);
    game.script.PointerUp(game.frame() + 2, at);
    game.Frames(2);
  };
  const engine::Rect panelRect = panel.Find<engine::UiRect>()->screenRect();

  showPanel();
  tapAt(panelRect.center());
  ASSERT_EQ(game.scene.app.openedUrls().size(), 1u);
  EXPECT_EQ(game.scene.app.openedUrls().back(), link);
  EXPECT_TRUE(Shown(ui().mainMenu));
  EXPECT_FALSE(gm().isGameStarted());

  const struct {
    const char* name;
    std::function<void()> open, close;
  } dialogs[] = {
      {"options", [&] { OpenOptions(); }, [&] { ui().optionsScreen->Find<UIOptions>()->Close(); }},
      {"consent", [&] { game.scene.FindComponent<game::UIConsent>(true)->Open(); },
       [&] { game.scene.FindComponent<game::UIConsent>(true)->Confirm(); }},
  };
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    showPanel();
    d.open();
    game.Frame();
    EXPECT_FALSE(panel.object().liveInTree()) << "stopped as the dialog opened";
    d.close();
    game.Frame();
  }

  UIOptions& screen = OpenOptions();
  showPanel();  // as if it had stayed
  const engine::Rect vsync = screen.vsync.button->Find<engine::UiRect>()->screenRect();
  ASSERT_LT(vsync.min.x, panelRect.max.x) << "the panel hides the switch's left part";
  const std::string before = screen.vsync.caption->text;
  const float y = vsync.center().y;
  tapAt({(vsync.min.x + panelRect.max.x) / 2, y});
  EXPECT_EQ(screen.vsync.caption->text, before) << "the hidden part of the switch took no tap";
  tapAt({(panelRect.max.x + vsync.max.x) / 2, y});
  EXPECT_NE(screen.vsync.caption->text, before) << "its part in sight still works";
}

}  // namespace
