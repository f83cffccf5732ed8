// SDL events as the core's Input sees them, in a real (virtual) window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

using namespace engine;

namespace {

// Pushes made-up SDL events into SDL's own queue and checks what Input reports once a frame has
// taken them in. SetUp opens a window, builds an SdlInput on it and the scene's app, and hands it
// to Input as its source; from then on each test pushes events, calls Frame and reads Input or the
// app. Nothing pushed shows in Input until that Frame. Held keys, the aim and changed bindings
// carry over from one step to the next within a test, while every test starts with a new fixture.
// The later fixture adds key releases and modifiers for the tests of bindings, turning, window
// keys and a virtual pad.
class SdlInputTest : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    // A skip here leaves `source` null; googletest then doesn't run the test body, so no test
    // pushes events without a window.
    if (!window.Open({}, error)) GTEST_SKIP() << "no window here (" << error << "); run under xvfb-run";
    source = std::make_unique<platform::SdlInput>(window, scene.app);
    input.SetSource(source.get());
    // A flush drops only what is already queued, so pumping first brings in what the system still
    // holds. A focus event left over would otherwise reach a test's first frame.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
  }
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  // Only for button events, since it fills the union's `button` member. Coordinates are window
  // pixels from the top left; `which` is the mouse's id, 0 unless a test wants SDL's touch-made
  // mouse.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  // Touch coordinates are fractions of the window, 0 to 1 from the top left, not pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    Push(e);
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }
  void WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    Push(e);
  }
  // The fixed step of a thirtieth of a second is what the aim test's arithmetic counts on.
  void Frame() { loop.Frame(1.0f / 30); }

  // The order matters: `loop` and `input` are initialised from `scene`, so it stands before them,
  // and `source` comes last so that it is destroyed first, while the window and app it was given
  // still exist.
  platform::SdlWindow window;
  Scene scene;
  FrameLoop loop{scene};
  Input& input = scene.System<Input>();
  std::unique_ptr<platform::SdlInput> source;
};

TEST_F(SdlInputTest, TheMouseIsThePointerWithYFromTheBottom) {
  Frame();
  EXPECT_EQ(input.screenSize, glm::vec2(540, 960));
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  EXPECT_TRUE(input.GetPointerDown());
  // Row 20 from the top is 960 - 1 - 20 = 939 from the bottom; the last row, 959, gives 0 below.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(10, 939));
  Mouse(SDL_MOUSEBUTTONUP, 30, 959);
  Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch: skipped
  Frame();
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_FALSE(input.GetPointer());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 0));
}

TEST_F(SdlInputTest, TheFirstFingerIsThePointerAndOthersAreIgnored) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Frame();
  EXPECT_TRUE(input.GetPointerDown());
  // 0.25 of 540 is 135, and 0.25 down from the top leaves 0.75 of 960, which is 720.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(135, 720));
  // The second finger lifts while the first is still down: the press must go on.
  Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 480));
  Finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
  Frame();
  EXPECT_TRUE(input.GetPointerUp());
  // The release carries its own place: y was 480 after the last motion, and 0.75 down gives 240.
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 240));
}

TEST_F(SdlInputTest, BackKeysBackgroundAndQuit) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Key(key);
    Frame();
    EXPECT_TRUE(input.GetBackKeyDown()) << key;
    // No key release is pushed, so this second frame shows that back lasts for one frame only.
    Frame();
    EXPECT_FALSE(input.GetBackKeyDown());
  }

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  Frame();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // a press held across it would never end
  Frame();
  EXPECT_TRUE(input.inBackground());
  EXPECT_TRUE(scene.app.isPaused());
  // No button release was pushed: losing the focus alone ends the press.
  EXPECT_TRUE(input.GetPointerUp());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_FALSE(input.inBackground());
  // Minimising and restoring are events apart from the focus ones, and must do the same on their
  // own.
  WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  Frame();
  EXPECT_TRUE(input.inBackground());
  WindowEvent(SDL_WINDOWEVENT_RESTORED);
  Frame();
  EXPECT_FALSE(input.inBackground());

  EXPECT_FALSE(scene.app.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frame();
  EXPECT_TRUE(scene.app.quitRequested());
}

}  // namespace

namespace {

using Command = engine::Input::Command;

class SdlKeysTest : public SdlInputTest {
protected:
  // The modifiers travel in the event itself; pushing it doesn't change SDL's own keyboard state.
  // The scancode stays zero, so only the key code tells keys apart.
  void KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    Push(e);
  }
  void Down(SDL_Keycode key, Uint16 mod = KMOD_NONE) { KeyEvent(SDL_KEYDOWN, key, mod); }
  void Up(SDL_Keycode key) { KeyEvent(SDL_KEYUP, key); }
};

// What each key does, through the default bindings and then through changed ones.
TEST_F(SdlKeysTest, KeysBecomeCommandsThroughTheBindings) {
  Down(SDLK_SPACE);
  Frame();
  EXPECT_TRUE(input.GetCommandDown(Command::Shield));
  EXPECT_TRUE(input.GetCommandDown(Command::Submit)) << "Space also presses the focused button";
  EXPECT_EQ(input.keyPressed(), "Space");
  Frame();
  EXPECT_TRUE(input.GetCommand(Command::Shield)) << "held until the key comes up";
  Up(SDLK_SPACE);
  Frame();
  EXPECT_TRUE(input.GetCommandUp(Command::Shield));

  // Tab stands here twice, told apart by Shift alone. Each key is released before the next, so no
  // earlier one is still held.
  const struct {
    SDL_Keycode key;
    Uint16 mod;
    Command command;
  } keys[] = {{SDLK_p, KMOD_NONE, Command::Pause},        {SDLK_UP, KMOD_NONE, Command::Up},
              {SDLK_DOWN, KMOD_NONE, Command::Down},      {SDLK_TAB, KMOD_NONE, Command::Next},
              {SDLK_TAB, KMOD_LSHIFT, Command::Previous}, {SDLK_RETURN, KMOD_NONE, Command::Submit}};
  for (const auto& k : keys) {
    Down(k.key, k.mod);
    Frame();
    EXPECT_TRUE(input.GetCommandDown(k.command)) << SDL_GetKeyName(k.key);
    Up(k.key);
    Frame();
  }
  Down(SDLK_BACKSPACE);
  Frame();
  EXPECT_TRUE(input.GetBackKeyDown());
  Up(SDLK_BACKSPACE);

  // Bindings are key names as SDL spells them, and a change applies to the presses that follow
  // without reopening anything.
  input.bindings.shield.key = "Left Shift";
  input.bindings.back.key = "Q";
  Down(SDLK_SPACE);
  Down(SDLK_LSHIFT);
  Down(SDLK_q);
  Frame();
  EXPECT_TRUE(input.GetCommand(Command::Shield));
  EXPECT_TRUE(input.GetBackKeyDown());
  // Space is still down here, so the shield ending with Left Shift shows that Space no longer
  // holds it.
  Up(SDLK_LSHIFT);
  Frame();
  EXPECT_FALSE(input.GetCommand(Command::Shield)) << "Space is not the shield key any more";
  Up(SDLK_SPACE);
  Up(SDLK_q);
  Frame();

  // The menu keys and the turn keys as bound.
  input.bindings.menuUp.key = "W";
  input.bindings.turnRight.key = "E";
  Down(SDLK_w);
  Frame();
  EXPECT_TRUE(input.GetCommandDown(Command::Up));
  Up(SDLK_w);
  Down(SDLK_UP);
  Frame();
  EXPECT_FALSE(input.GetCommandDown(Command::Up)) << "Up is not the menu's up key any more";
  Up(SDLK_UP);
  Down(SDLK_e);
  Frame();
  Frame();
  EXPECT_GT(input.aimAngle(), 0) << "E turns right";
  Up(SDLK_e);
  Frame();
  input.bindings.shield.key = "A";  // A turns left no more: it is the shield now
  // Taken before A goes down, as the aim is no longer 0 after E; two frames with A held must leave
  // it exactly there.
  const float aim = input.aimAngle();
  Down(SDLK_a);
  Frame();
  Frame();
  EXPECT_TRUE(input.GetCommand(Command::Shield));
  EXPECT_EQ(input.aimAngle(), aim);
  Up(SDLK_a);
  Frame();
}

TEST_F(SdlKeysTest, TurnKeysTurnTheAimAtItsRateAndItStaysWhereLeft) {
  Frame();
  Down(SDLK_RIGHT);
  for (int i = 0; i < 6; ++i) Frame();
  // Six frames of 1/30 s are 0.2 s of turning.
  const float angle = engine::Input::AIM_TURN_RATE * 6 / 30;
  EXPECT_NEAR(input.aimAngle(), angle, 1e-4f);
  // The angle is counted from straight up, positive to the right, hence sine across and cosine
  // upwards.
  EXPECT_NEAR(input.GetAxis("Horizontal"), std::sin(angle), 1e-4f);
  EXPECT_NEAR(input.GetAxis("Vertical"), std::cos(angle), 1e-4f);
  Up(SDLK_RIGHT);
  Frame();
  Frame();
  EXPECT_NEAR(input.aimAngle(), angle, 1e-4f) << "released, the aim stays";
  Down(SDLK_a);
  // Ninety frames are 3 s, long enough to cross from the right to the left limit, where the aim
  // stops.
  for (int i = 0; i < 90; ++i) Frame();
  EXPECT_FLOAT_EQ(input.aimAngle(), -engine::Input::AIM_MAX);
  scene.time.timeScale = 0;
  Up(SDLK_a);
  // D would pull the aim back from the limit if time ran, so an unchanged angle shows the pause at
  // work.
  Down(SDLK_d);
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(input.aimAngle(), -engine::Input::AIM_MAX) << "a pause freezes it";
  scene.time.timeScale = 1;
  Up(SDLK_d);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  EXPECT_EQ(input.aimAngle(), 0) << "the pointer steers again";
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
}

TEST_F(SdlKeysTest, WindowKeysAskTheApp) {
  Down(SDLK_F11);
  Frame();
  EXPECT_TRUE(scene.app.fullscreen());
  Up(SDLK_F11);
  // F11 turned fullscreen on, so this second toggle turns it off.
  Down(SDLK_RETURN, KMOD_LALT);
  Frame();
  EXPECT_FALSE(scene.app.fullscreen());
  EXPECT_FALSE(input.GetCommandDown(Command::Submit)) << "Alt+Enter is not a press";
  Up(SDLK_RETURN);
  Down(SDLK_F12);
  Frame();
  EXPECT_TRUE(scene.app.TakeScreenshotRequest());
}

// A game controller made by SDL itself, plugged in while the game runs.
TEST_F(SdlKeysTest, AHotPluggedPadHoldsTheShieldPausesAndGoesBack) {
  // With as many axes and buttons as SDL's controller enums have, those enum values serve directly
  // as the virtual joystick's indices.
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  // The test's own handle, needed to set the pad's buttons and axes.
  SDL_Joystick* pad = SDL_JoystickOpen(device);
  ASSERT_NE(pad, nullptr) << SDL_GetError();
  Frame();  // the added event opens it as a controller
  auto press = [&](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    // Setting a virtual button only stores its state; the update turns it into events for the
    // frame to take in.
    SDL_JoystickUpdate();
    Frame();
  };
  press(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(input.GetCommandDown(Command::Shield));
  EXPECT_EQ(input.padButtonPressed(), "a");
  press(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_TRUE(input.GetCommandUp(Command::Shield));
  press(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_TRUE(input.GetCommandDown(Command::Pause));
  press(SDL_CONTROLLER_BUTTON_START, false);
  press(SDL_CONTROLLER_BUTTON_B, true);
  EXPECT_TRUE(input.GetBackKeyDown());
  press(SDL_CONTROLLER_BUTTON_B, false);
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  EXPECT_TRUE(input.GetCommandDown(Command::Down));
  press(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickUpdate();
  Frame();
  EXPECT_TRUE(input.GetCommand(Command::Shield)) << "a trigger holds it too";
  // The trigger goes back and the stick goes fully right in one update, so the next frame must
  // drop the shield and read the full 1.0 across.
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickUpdate();
  Frame();
  EXPECT_FALSE(input.GetCommand(Command::Shield));
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f) << "the left stick turns the shield";

  // The stick is never centred before the pad goes, so the 0 at the end shows that unplugging
  // clears its last value.
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(device);
  Frame();  // unplugged: closed without a crash
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
