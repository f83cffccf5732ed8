#include "game/effects/SoundManager.h"

#include <string>

#include "engine/audio/AudioSource.h"

namespace game {

void SoundManager::PlaySfx(int index) {
  if (!SFX || index < 0 || static_cast<size_t>(index) >= audioSFX.size() || !audioSFX[index]) {
    scene().log.Debug("SoundManager: no effect clip at index " + std::to_string(index));
    return;
  }
  SFX->PlayOneShot(audioSFX[index]);
}

void SoundManager::PlayExplosionCombo(int combo) {
  if (!SFX || combo < 0 || static_cast<size_t>(combo) >= audioSFXex.size() || !audioSFXex[combo]) return;
  SFX->PlayOneShot(audioSFXex[combo]);
}

void SoundManager::PlayHomeSound() {
  if (!BGM || audioBGM.empty()) return;
  BGM->clip = audioBGM[0];
  BGM->Play();
}

void SoundManager::StopGameSound() {
  if (BGM) BGM->Pause();
}

void SoundManager::UnpauseGameSound() {
  if (BGM) BGM->UnPause();
}

void SoundManager::MuteSFX() {
  if (SFX) SFX->mute = true;
}

void SoundManager::CallSFX() {
  if (SFX) SFX->mute = false;
}

}  // namespace game
