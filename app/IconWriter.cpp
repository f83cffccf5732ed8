// bulwark_icons OUTDIR: writes the game's icon at every installed size as
// OUTDIR/<size>x<size>/apps/NAME.png (the hicolor theme's layout), at build time.
#include <stb_image_write.h>  // implemented in Debian's libstb

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/content/IconArt.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OUTDIR NAME\n", argv[0]);
    return 2;
  }
  for (int size : game::IconArt::kInstalledSizes) {
    const std::filesystem::path dir =
        std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / (std::string(argv[2]) + ".png")).string();
    const auto pixels = game::IconArt::Paint(size);
    if (ec || !stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4)) {
      std::fprintf(stderr, "bulwark_icons: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  return 0;
}
