#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Version.h"

namespace engine {

// What the game may ask of the app around it: its version, build kind, quitting,
// opening a web page. The backend decides what opening a URL means.
class Application {
public:
#ifdef NDEBUG
  static constexpr bool isDebugBuild = false;
#else
  static constexpr bool isDebugBuild = true;
#endif
  static constexpr const char* version = BULWARK_VERSION;

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Backends install a real opener; without one the request is only recorded.
  void SetUrlOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // Set while the app is in the background (focus lost, minimised, phone screen off).
  bool isPaused() const { return paused_; }
  void SetPaused(bool paused) { paused_ = paused; }

  // The desktop window as the player wants it; the backend follows every change at the
  // start of its next frame. A backend without such a window ignores them.
  struct WindowPlace {
    int x = -1;  // screen position; -1: let the desktop choose (centred)
    int y = -1;
    int width = 540;  // the size when not full screen
    int height = 960;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
  };
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on) { fullscreen_ = on; }
  bool vsync() const { return vsync_; }
  void SetVsync(bool on) { vsync_ = on; }
  const WindowPlace& windowPlace() const { return windowPlace_; }
  void SetWindowPlace(const WindowPlace& place) { windowPlace_ = place; }

  // A screenshot of the next drawn frame (the backend takes the request); a short note
  // for the player, which the backend shows for a few seconds.
  void RequestScreenshot() { screenshotRequested_ = true; }
  bool TakeScreenshotRequest() { return std::exchange(screenshotRequested_, false); }
  void ShowNote(std::string text) {
    note_ = std::move(text);
    ++noteCount_;
  }
  const std::string& note() const { return note_; }
  int noteCount() const { return noteCount_; }  // grows with every note, so a repeat shows again

  // Set by the game while play runs with no menu or dialog over it: a desktop backend
  // hides the mouse cursor then, showing it again while the mouse moves.
  bool playing() const { return playing_; }
  void SetPlaying(bool on) { playing_ = on; }

private:
  bool fullscreen_ = false;
  bool vsync_ = true;
  WindowPlace windowPlace_;
  bool screenshotRequested_ = false;
  std::string note_;
  int noteCount_ = 0;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool playing_ = false;
  std::function<void(const std::string&)> opener_;
  std::vector<std::string> openedUrls_;
};

}  // namespace engine
