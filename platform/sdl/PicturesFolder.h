#pragma once
#include <filesystem>

namespace platform {

// Where the player's pictures go, as the desktop says: $XDG_PICTURES_DIR, else the
// XDG_PICTURES_DIR line of ~/.config/user-dirs.dirs (or $XDG_CONFIG_HOME's), else `fallback`.
// Only a folder that exists counts.
class PicturesFolder {
public:
  static std::filesystem::path Find(const std::filesystem::path& fallback);
  // A fresh file name in `folder`: bulwark-YYYYMMDD-HHMMSS.png, with -2, -3... if taken.
  static std::filesystem::path NewScreenshotName(const std::filesystem::path& folder);
};

}  // namespace platform
