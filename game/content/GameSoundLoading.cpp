/*
 * Fills a sound manager from one process-wide clip set, unpacked from the linked-in pack when
 * BULWARK_BAKED_SOUNDS is on and synthesised otherwise.
 */
#include <cassert>
#include <cstddef>
#include <string>

#include "game/content/GameSounds.h"
#include "game/content/SoundPack.h"
#include "game/effects/SoundManager.h"

#if BULWARK_BAKED_SOUNDS
// The pack bulwark_bake_sounds rendered for this build (SoundPack.S).
extern "C" const unsigned char bulwark_sound_pack[];
extern "C" const unsigned char bulwark_sound_pack_end[];
#endif

namespace game {

namespace {

GameSoundSet LoadSet() {
#if BULWARK_BAKED_SOUNDS
  GameSoundSet set;
  std::string error;
  // Neither array has a declared size, so the length is the distance between the two symbols.
  const std::span pack(reinterpret_cast<const std::byte*>(bulwark_sound_pack),
                       static_cast<size_t>(bulwark_sound_pack_end - bulwark_sound_pack));
  const bool unpacked = SoundPack::Unpack(pack, set, error);
  assert(unpacked && "the build's sound pack does not match the set: rebuild bulwark_bake_sounds");
  // With NDEBUG the assert is gone, so a pack that fails to unpack drops this set and falls
  // through to synthesis.
  if (unpacked) return set;
#endif
  return BuildGameSounds();
}

}  // namespace

void LoadGameSounds(SoundManager& sound) {
  // LoadSet runs on the first call only, which bears the whole cost.
  static const GameSoundSet kSet = LoadSet();
  sound.audioSFX = kSet.effects;
  sound.audioSFXex = kSet.comboExplosions;
  sound.audioBGM = {kSet.music};
}

}  // namespace game
