// bulwark_icons OUTDIR NAME: writes the game's icon at every installed size as
// OUTDIR/<size>x<size>/apps/NAME.png (the hicolor theme's layout), at build time.
// bulwark_icons --android RESDIR: writes the launcher icon at each of Android's screen
// densities as RESDIR/mipmap-<density>/ic_launcher.png, for the Android package.
#include <stb_image_write.h>  // implemented in Debian's libstb

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/content/IconArt.h"

namespace {

bool WriteIcon(const std::filesystem::path& dir, const std::string& name, int size) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string file = (dir / name).string();
  const auto pixels = game::IconArt::Paint(size);
  if (ec || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
    std::fprintf(stderr, "bulwark_icons: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

struct Density {
  const char* name;
  int size;  // pixels: 48 dp at the density's scale
};
constexpr Density kAndroidDensities[] = {{"mdpi", 48}, {"hdpi", 72}, {"xhdpi", 96}, {"xxhdpi", 144}, {"xxxhdpi", 192}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTDIR NAME | --android RESDIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[std::string(argv[1]) == "--android" ? 2 : 1];
  if (std::string(argv[1]) == "--android") {
    for (const Density& density : kAndroidDensities)
      if (!WriteIcon(out / (std::string("mipmap-") + density.name), "ic_launcher.png", density.size)) return 1;
    return 0;
  }
  for (int size : game::IconArt::kInstalledSizes) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    if (!WriteIcon(out / folder / "apps", std::string(argv[2]) + ".png", size)) return 1;
  }
  return 0;
}
