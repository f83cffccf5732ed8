/*
 * Find tries the environment, then the desktop's settings file, and takes the first that names an
 * existing folder. NewScreenshotName only picks a name and creates nothing.
 */
#include "platform/sdl/PicturesFolder.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace platform {

namespace {

// An unset variable and an empty one both come back as an empty string.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, with $HOME expanded.
std::filesystem::path FromUserDirs() {
  const std::string config = Env("XDG_CONFIG_HOME").empty() ? Env("HOME") + "/.config" : Env("XDG_CONFIG_HOME");
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // With HOME=/home/u, the line XDG_PICTURES_DIR="$HOME/Pictures" gives /home/u/Pictures. The
    // key includes the opening quote, and the closing one is cut off by the last - 1.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = Env("HOME") + value.substr(5);
    return value;
  }
  return {};
}

bool IsFolder(const std::filesystem::path& p) {
  // With an error code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

std::filesystem::path PicturesFolder::Find(const std::filesystem::path& fallback) {
  if (const std::filesystem::path env = Env("XDG_PICTURES_DIR"); IsFolder(env)) return env;
  if (const std::filesystem::path dirs = FromUserDirs(); IsFolder(dirs)) return dirs;
  return fallback;
}

std::filesystem::path PicturesFolder::NewScreenshotName(const std::filesystem::path& folder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path file = folder / ("bulwark-" + std::string(stamp) + ".png");
  // The stamp is only exact to the second, so a second shot within it gets -2.
  for (int n = 2; std::filesystem::exists(file); ++n)
    file = folder / ("bulwark-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return file;
}

}  // namespace platform
