#pragma once
#include <cstdint>
#include <vector>

namespace game {

// The game's icon, drawn in code so that no image file ships: a raised shield arc on a
// night-blue tile with a bullet flying off it. Any size; edges are smoothed by sampling
// each pixel 4×4 times.
class IconArt {
public:
  static constexpr int kInstalledSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};  // pixels

  // RGBA bytes, top row first, size × size pixels.
  static std::vector<uint8_t> Paint(int size);
};

}  // namespace game
