#include "platform/sdl/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace platform {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const Options& options, std::string& error) {
#if defined(__linux__) && !defined(__ANDROID__)
  // Say so plainly instead of letting the Wayland client library complain first.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display (") + SDL_GetError() + ")";
    return false;
  }
  videoInitialised_ = true;
  // Without a display SDL falls back to drivers that show nothing; only take one of
  // those when asked for it by name (SDL_VIDEODRIVER=offscreen).
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") && !(asked && driver == asked)) {
    error = "no display (no X11 or Wayland server answered)";
    Close();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A place remembered on a display that is gone opens centred on the first one.
  const bool placed =
      options.x >= 0 && options.y >= 0 && OnSomeDisplay(options.x, options.y, options.width, options.height);
  const int x = placed ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  const int y = placed ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
  window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
  if (!window_) {
    error = std::string("cannot open a window (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  SetIcon(options);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    Close();
    return false;
  }
  // Not every driver can sync (Xvfb cannot); the runner paces frames itself then.
  vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  return true;
}

void SdlWindow::SetIcon(const Options& options) {
  const size_t bytes = static_cast<size_t>(options.iconSize) * options.iconSize * 4;
  // Four bytes a pixel: a 64-pixel icon needs exactly 16384. Any other length is ignored, so SDL
  // cannot read past the vector's end.
  if (options.iconSize <= 0 || options.icon.size() != bytes) return;
  SDL_Surface* icon =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(options.icon.data()), options.iconSize, options.iconSize,
                                         32, options.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;  // the desktop's default icon is no reason to stop
  // SDL takes its own copy here; until then the surface borrows the pixels of the options.
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

// Undoes Open in reverse, the context before its window. Clearing each member lets it run twice,
// as when the destructor follows a failed Open.
void SdlWindow::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInitialised_ = false;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::SetFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::fullscreen() const {
  // The desktop mode is two bits, one of them shared with exclusive full screen, so the whole mask
  // is compared.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetVsync(bool on) {
  if (!window_) return;
  vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
  if (!on) SDL_GL_SetSwapInterval(0);
}

bool SdlWindow::WindowedPlace(int& x, int& y, int& width, int& height) const {
  if (!window_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)))
    return false;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &width, &height);
  // SDL reports where the content is; a window opened at a place has its frame there, so
  // remembering the content's place would move it down by the title bar at every launch.
  int top = 0, left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    x -= left;
    y -= top;
  }
  return true;
}

bool SdlWindow::OnSomeDisplay(int x, int y, int width, int height) {
  constexpr int GRAB = 64;  // pixels of the window's top that must show, to grab and move it
  const SDL_Rect window{x, y, width, std::min(height, GRAB)};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect display{}, overlap{};
    if (SDL_GetDisplayUsableBounds(i, &display) != 0 && SDL_GetDisplayBounds(i, &display) != 0) continue;
    if (SDL_IntersectRect(&window, &display, &overlap) && overlap.w >= GRAB && overlap.h >= std::min(height, GRAB) / 2)
      return true;
  }
  return false;
}

glm::ivec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

}  // namespace platform
