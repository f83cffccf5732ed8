// SDL events as the core's Input sees them, in a real (virtual) window.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/app/Input.h"
#include "engine/time/FrameLoop.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlWindow.h"

using namespace engine;

namespace {

class SdlInputTest : public testing::Test {
protected:
  void SetUp() override {
    std::string error;
    if (!window.Open({}, error)) GTEST_SKIP() << "no window here (" << error << "); run under xvfb-run";
    source = std::make_unique<platform::SdlInput>(window, scene.app);
    input.SetSource(source.get());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own opening events
  }
  void Push(SDL_Event e) { SDL_PushEvent(&e); }
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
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
  void Frame() { loop.Frame(1.0f / 30); }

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
  EXPECT_EQ(input.pointerPosition(), glm::vec2(135, 720));
  Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  Frame();
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 480));
  Finger(SDL_FINGERUP, 7, 0.5f, 0.75f);
  Frame();
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 240));
}

TEST_F(SdlInputTest, BackKeysBackgroundAndQuit) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Key(key);
    Frame();
    EXPECT_TRUE(input.GetBackKeyDown()) << key;
    Frame();
    EXPECT_FALSE(input.GetBackKeyDown());
  }

  Mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
  Frame();
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // a press held across it would never end
  Frame();
  EXPECT_TRUE(input.inBackground());
  EXPECT_TRUE(scene.app.isPaused());
  EXPECT_TRUE(input.GetPointerUp());
  WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Frame();
  EXPECT_FALSE(input.inBackground());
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
