// bulwark_bake_sounds OUT: renders the game's sound set once, at build time, into the
// pack the program carries as data (see game/content/SoundPack.h).
#include <cstdio>
#include <fstream>

#include "game/content/GameSounds.h"
#include "game/content/SoundPack.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bulwark_bake_sounds OUT\n");
    return 2;
  }
  const std::string pack = game::SoundPack::Pack(game::BuildGameSounds());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "bulwark_bake_sounds: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
