// A whole stage won with the keyboard only, and one with a game controller only: the real
// game booted headless, its input coming from SDL's event queue through the desktop
// backend, as a player's keys and pad would reach it. The "hands" below look at the game
// only to decide what to press; everything they do is an SDL event.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/UiRect.h"
#include "game/actors/Player.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/core/StageManager.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/world/ResourceManager.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/game/support/BootedGame.h"

namespace {

using testing_support::BootedGame;

// What a pair of hands can do: move the focus towards a button, press the focused one,
// hold the shield and turn it. Each call turns into SDL events for the next frame.
class Hands {
public:
  virtual ~Hands() = default;
  virtual void MoveFocus(glm::vec2 towards) = 0;  // screen direction of the wanted button
  virtual void Press() = 0;
  virtual void HoldShield(bool held) = 0;
  virtual void Turn(float bearing) = 0;  // radians off straight ahead, to the right positive
  virtual void LetGo() = 0;              // of everything held
  virtual void EndTaps() = 0;            // first in a frame: a tap lasts one frame
  virtual void Send() {}                 // last in a frame
};

class KeyboardHands : public Hands {
public:
  explicit KeyboardHands(const engine::Input& input) : input_(input) {}
  void MoveFocus(glm::vec2 towards) override {
    Tap(std::abs(towards.y) >= std::abs(towards.x) ? (towards.y > 0 ? SDLK_UP : SDLK_DOWN)
                                                   : (towards.x > 0 ? SDLK_RIGHT : SDLK_LEFT));
  }
  void Press() override { Tap(SDLK_RETURN); }
  void HoldShield(bool held) override { Hold(SDLK_SPACE, held); }
  // The keys turn the aim at a fixed rate: hold the key towards the bearing until the aim
  // is within half a frame's turn of it.
  void Turn(float bearing) override {
    const float off = std::clamp(bearing, -engine::Input::AIM_MAX, engine::Input::AIM_MAX) - input_.aimAngle();
    const float halfStep = engine::Input::AIM_TURN_RATE / 30.0f * 0.5f;
    Hold(SDLK_RIGHT, off > halfStep);
    Hold(SDLK_LEFT, off < -halfStep);
  }
  void LetGo() override {
    for (SDL_Keycode key : std::vector<SDL_Keycode>(held_)) Hold(key, false);
  }
  void EndTaps() override {
    for (SDL_Keycode key : std::exchange(taps_, {})) Hold(key, false);
  }

private:
  void Tap(SDL_Keycode key) {
    Hold(key, true);
    taps_.push_back(key);
  }
  void Hold(SDL_Keycode key, bool down) {
    const bool held = std::find(held_.begin(), held_.end(), key) != held_.end();
    if (held == down) return;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
    if (down)
      held_.push_back(key);
    else
      held_.erase(std::find(held_.begin(), held_.end(), key));
  }

  const engine::Input& input_;
  std::vector<SDL_Keycode> held_;
  std::vector<SDL_Keycode> taps_;
};

// A controller made by SDL itself and plugged in once the game runs.
class PadHands : public Hands {
public:
  PadHands() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device_ >= 0) pad_ = SDL_JoystickOpen(device_);
  }
  ~PadHands() override {
    if (pad_) SDL_JoystickClose(pad_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }
  bool plugged() const { return pad_ != nullptr; }

  void MoveFocus(glm::vec2 towards) override {
    Tap(std::abs(towards.y) >= std::abs(towards.x)
            ? (towards.y > 0 ? SDL_CONTROLLER_BUTTON_DPAD_UP : SDL_CONTROLLER_BUTTON_DPAD_DOWN)
            : (towards.x > 0 ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT : SDL_CONTROLLER_BUTTON_DPAD_LEFT));
  }
  void Press() override { Tap(SDL_CONTROLLER_BUTTON_A); }
  void HoldShield(bool held) override { Button(SDL_CONTROLLER_BUTTON_A, held); }
  // The stick pointed along the bearing, past its dead zone by the share each axis needs.
  void Turn(float bearing) override {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, std::sin(bearing));
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -std::cos(bearing));  // SDL's stick y grows downwards
  }
  void LetGo() override {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) Button(static_cast<SDL_GameControllerButton>(b), false);
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  }
  void EndTaps() override {
    for (auto b : std::exchange(taps_, {})) Button(b, false);
  }
  void Send() override { SDL_JoystickUpdate(); }

private:
  void Tap(SDL_GameControllerButton b) {
    Button(b, true);
    taps_.push_back(b);
  }
  void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0); }
  void Axis(SDL_GameControllerAxis axis, float value) {
    const float zone = platform::SdlInput::kStickDeadZone;
    const float raw = std::abs(value) < 1e-3f ? 0.0f : std::copysign(zone + (1 - zone) * std::abs(value), value);
    SDL_JoystickSetVirtualAxis(pad_, axis, static_cast<Sint16>(std::lround(std::clamp(raw, -1.0f, 1.0f) * 32767)));
  }

  int device_ = -1;
  SDL_Joystick* pad_ = nullptr;
  std::vector<SDL_GameControllerButton> taps_;
};

// Plays as a person would with those hands: presses the button each screen leads on with
// through the focus ring, and in play turns the shield to the soonest bullet coming at
// the character, raising it just before that bullet lands.
class HandsPlayer {
public:
  static constexpr float RAISE_FRAMES = 4.0f;  // raise this many frames before a bullet lands
  static constexpr float HOLD_FRAMES = 5.0f;   // keep it up while one lands within this many
  static constexpr float REACH = 1.6f;         // units from the chest where a bullet meets the shield
  static constexpr int GAP_FRAMES = 4;         // between two presses in the menus

  HandsPlayer(BootedGame& game, Hands& hands) : game_(game), hands_(hands) {}

  int lostGames = 0;

  void Step() {
    hands_.EndTaps();
    Decide();
    hands_.Send();
  }

private:
  void Decide() {
    game::UIManager& ui = *game_.handles.uiMaster;
    if (!ui.boot->finished()) return;
    if (cooldown_ > 0 && --cooldown_ > 0) return;
    if (Shown(ui.resultScreen)) {
      if (!countedLoss_) ++lostGames, countedLoss_ = true;
      return PressOn(ui.resultScreen->Find<game::UIResult>()->retry);
    }
    countedLoss_ = false;
    if (Shown(ui.pauseScreen)) return PressOn(ui.pauseScreen->Find<game::UIPause>()->resume);
    if (Shown(ui.tutorialScreen)) {
      hands_.LetGo();
      return Tap([&] { hands_.Press(); });
    }
    if (Shown(ui.mainMenu)) return PressOn(ui.mainMenu->Find<game::UIMainMenu>()->startButton);
    if (Shown(ui.inGame)) Play();
  }

  static bool Shown(const engine::SceneObject* o) { return o && o->liveInTree(); }

  void Tap(const std::function<void()>& press) {
    press();
    cooldown_ = GAP_FRAMES;
  }

  // Moves the ring to the button, then presses it.
  void PressOn(const engine::Button* button) {
    hands_.LetGo();
    auto& focus = game_.scene.System<engine::FocusSystem>();
    if (focus.ringVisible() && focus.focused() == button) return Tap([&] { hands_.Press(); });
    const glm::vec2 at = button->Find<engine::UiRect>()->screenRect().center();
    const glm::vec2 from = focus.ringVisible() ? focus.focusedRect().center() : at;
    Tap([&] { hands_.MoveFocus(at - from); });  // the first key only shows the ring
  }

  void Play() {
    game::ResourceManager& world = *game::ResourceManager::Instance();
    const engine::SceneObject* shield = world.ply ? world.ply->shield : nullptr;
    if (!shield || !world.bulletParent || !world.bulletTarget) return;
    const glm::vec3 chest = world.bulletTarget->transform.position();
    const glm::vec3 pivot = shield->parent() ? shield->parent()->transform.position() : chest;
    float soonest = 1e9f, bearing = 0;
    distances_.resize(world.bulletParent->childCount(), -1);
    for (size_t i = 0; i < world.bulletParent->childCount(); ++i) {
      const engine::SceneObject* bullet = world.bulletParent->Child(i);
      const glm::vec3 at = bullet->transform.position();
      const float distance = bullet->liveInTree() ? glm::length(at - chest) : -1;
      const float closing = distances_[i] >= 0 && distance >= 0 ? distances_[i] - distance : 0;
      distances_[i] = distance;
      if (closing < 0.05f) continue;  // not coming, or not seen a frame ago
      const float frames = std::max(0.0f, distance - REACH) / closing;
      if (frames < soonest) soonest = frames, bearing = std::atan2(at.x - pivot.x, at.z - pivot.z);
    }
    hands_.Turn(soonest < 30 ? bearing : 0.0f);
    // Held but not up: the battery ran out and forced it down; let go to raise it again.
    const bool up = shield->liveInTree();
    const bool want = holding_ ? soonest <= HOLD_FRAMES && up : soonest <= RAISE_FRAMES;
    holding_ = want;
    hands_.HoldShield(want);
  }

  BootedGame& game_;
  Hands& hands_;
  int cooldown_ = 0;
  bool holding_ = false;
  bool countedLoss_ = false;
  std::vector<float> distances_;  // by bullet pool index: last frame's distance, -1 when not in play
};

class HandsGame : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    if (!window_.Open({}, error)) GTEST_SKIP() << "no window here (" << error << "); run under xvfb-run";
    sdl_ = std::make_unique<platform::SdlInput>(window_, game_.scene.app);
    game_.input->SetSource(sdl_.get());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
  }

  // Plays until stage 1 is won, for five minutes of game time at most.
  void WinStageOne(Hands& hands) {
    HandsPlayer player(game_, hands);
    game::StageManager* stage = nullptr;
    for (int i = 0; i < 30 * 300; ++i) {
      player.Step();
      game_.Frame();
      if (!stage) stage = game::StageManager::Instance();
      if (stage && stage->stageCount >= 2) break;
    }
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->stageCount, 2) << "stage 1 not won in five minutes";
    EXPECT_EQ(player.lostGames, 0) << "games lost on the way";
    EXPECT_GT(game_.handles.gameMaster->scorePlayer(), 0) << "no bullet was sent back";
    EXPECT_EQ(game_.input->GetPointer(), false) << "no pointer was used";
  }

  platform::SdlWindow window_;
  testing_support::TempSettings settings_;
  BootedGame game_{settings_.path(), 7};
  std::unique_ptr<platform::SdlInput> sdl_;
};

TEST_F(HandsGame, TheKeyboardAloneWinsAStage) {
  KeyboardHands keys(*game_.input);
  WinStageOne(keys);
}

TEST_F(HandsGame, APadAloneWinsAStage) {
  PadHands pad;
  ASSERT_TRUE(pad.plugged()) << SDL_GetError();
  WinStageOne(pad);
}

}  // namespace
