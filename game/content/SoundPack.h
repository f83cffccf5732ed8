#pragma once
#include <cstddef>
#include <span>
#include <string>

#include "game/content/GameSounds.h"

namespace game {

// The game's sound set as one block of bytes, so the build can render it once and the
// program carry it as data: an index (each clip's name, first sample and length), then
// every clip's 16-bit samples back to back, in the machine's byte order.
struct SoundPack {
  static std::string Pack(const GameSoundSet& set);
  // The set in `pack`, its clips reading their samples where they lie (the block must
  // outlive them: the program's own data). False, with the reason, for a block that is
  // not a whole pack of the set's shape.
  static bool Unpack(std::span<const std::byte> pack, GameSoundSet& set, std::string& error);
};

}  // namespace game
