#pragma once
#include <functional>
#include <string>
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

private:
  bool quitRequested_ = false;
  bool paused_ = false;
  std::function<void(const std::string&)> opener_;
  std::vector<std::string> openedUrls_;
};

}  // namespace engine
