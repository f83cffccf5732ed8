// Where the window opens and what of its place is remembered, with the real SDL window
// under Xvfb; with a window manager (openbox, when installed) for the title bar.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/sdl/SdlWindow.h"

namespace {

// Lets the window manager and the X server settle what they do with a new window.
void Settle() {
  for (int i = 0; i < 40; ++i) {
    SDL_PumpEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

// Opens a window at `at`, and returns the place it would remember; false where no window opens.
bool OpenAndRemember(Place at, Place& remembered, std::string& error) {
  platform::SdlWindow window;
  platform::SdlWindow::Options options;
  options.x = at.x;
  options.y = at.y;
  options.width = at.w;
  options.height = at.h;
  if (!window.Open(options, error)) return false;
  Settle();
  return window.WindowedPlace(remembered.x, remembered.y, remembered.w, remembered.h);
}

TEST(WindowPlace, APlaceOffEveryDisplayOpensOnOne) {
  Place remembered;
  std::string error;
  if (!OpenAndRemember({5000, 3000, 320, 480}, remembered, error)) GTEST_SKIP() << error << "; run under xvfb-run";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  EXPECT_TRUE(platform::SdlWindow::OnSomeDisplay(remembered.x, remembered.y, remembered.w, remembered.h))
      << "opened at " << remembered.x << "," << remembered.y;
  EXPECT_FALSE(platform::SdlWindow::OnSomeDisplay(5000, 3000, 320, 480));
  EXPECT_TRUE(platform::SdlWindow::OnSomeDisplay(100, 70, 320, 480));
  EXPECT_FALSE(platform::SdlWindow::OnSomeDisplay(1280 - 20, 70, 320, 480)) << "a sliver is not a window to grab";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// With a title bar above it, the window opened where it was remembered is remembered at
// the same place again: launch after launch it does not creep down.
TEST(WindowPlace, ARememberedPlaceDoesNotCreepUnderATitleBar) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display; run under xvfb-run";
  const pid_t manager = fork();
  if (manager == 0) {
    execlp("openbox", "openbox", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(manager, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  int status = 0;
  if (waitpid(manager, &status, WNOHANG) == manager) GTEST_SKIP() << "no window manager (openbox) here";
  Place at{101, 70, 320, 480};
  std::string error;
  for (int launch = 0; launch < 3; ++launch) {
    Place remembered;
    ASSERT_TRUE(OpenAndRemember(at, remembered, error)) << error;
    EXPECT_EQ(remembered.x, at.x) << "launch " << launch;
    EXPECT_EQ(remembered.y, at.y) << "launch " << launch;
    at = remembered;
  }
  kill(manager, SIGTERM);
  waitpid(manager, &status, 0);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
