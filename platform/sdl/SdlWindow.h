#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/sdl/GlSurface.h"

struct SDL_Window;

namespace platform {

// The game's one window with its OpenGL 3.3 core context. SDL's video subsystem lives
// as long as the window.
class SdlWindow final : public GlSurface {
public:
  struct Options {
    int x = -1;  // screen position; -1: centred
    int y = -1;
    int width = 540;  // pixels: portrait, like a phone
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Bulwark";
    std::vector<uint8_t> icon;  // RGBA, top row first, iconSize² pixels; empty: the desktop's default
    int iconSize = 0;
  };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False with the reason in `error` when there is no display or no usable OpenGL.
  bool Open(const Options& options, std::string& error);
  void Close();

  void Swap();
  void SetFullscreen(bool on);
  bool fullscreen() const;
  void SetVsync(bool on);
  // Where the window manager has the window's frame (its title bar's corner, where the
  // window is asked to open) and the size of what it holds; false while full screen,
  // minimised or maximised.
  bool WindowedPlace(int& x, int& y, int& width, int& height) const;
  // Whether a window at x, y of that size would show at least a corner to grab on one of
  // the displays.
  static bool OnSomeDisplay(int x, int y, int width, int height);
  glm::ivec2 drawableSize() const override;  // pixels (larger than the window's size on a HiDPI screen)
  glm::ivec2 windowSize() const;             // SDL's window coordinates, as mouse events report them
  bool vsyncActive() const { return vsync_; }
  SDL_Window* handle() const { return window_; }

private:
  void SetIcon(const Options& options);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoInitialised_ = false;
  bool vsync_ = false;
};

}  // namespace platform
