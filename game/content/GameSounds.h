#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game {

class SoundManager;

// Every clip of the game, made in code: the game ships no sound files.
struct GameSoundSet {
  std::vector<engine::AudioClipPtr> effects;          // at the indices of SoundManager::Sfx
  std::vector<engine::AudioClipPtr> comboExplosions;  // by combo 0..MAX_COMBO_SOUND, each bigger than the last
  engine::AudioClipPtr music;                         // the loop under the menus and play
};

// Renders the whole set from scratch; the same samples every time.
GameSoundSet BuildGameSounds();

// Fills the manager's three clip arrays (GameSoundLoading.cpp). The set is the one the
// build rendered and the program carries as data, or where a build carries none, rendered
// once per process; either way it is shared after that: clips never change once made, so
// every scene (and every test) holds the same ones.
void LoadGameSounds(SoundManager& sound);

}  // namespace game
