/*
 * Turns the outcomes of play into sound. The manager joins the Outcomes readers on first wake and
 * leaves them on destroy; in between, Read maps each outcome to a Play call that ends in a
 * one-shot on SFX. The music calls touch only BGM, while MuteSFX and CallSFX touch only SFX, so
 * effects can be silenced with the music still running.
 */
#include "game/effects/SoundManager.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/core/Outcomes.h"

namespace game {

void SoundManager::OnFirstWake() { scene().System<Outcomes>().AddReader(*this); }

void SoundManager::OnDestroy() {
  // The lookup may give null, and then there is no reader list left to leave.
  if (auto* outcomes = scene().FindSystem<Outcomes>()) outcomes->RemoveReader(*this);
}

void SoundManager::Read(std::span<const Outcome> outcomes) {
  using Kind = Outcome::Kind;
  for (const Outcome& o : outcomes) {
    switch (o.kind) {
      case Kind::Deflected:
        PlayShieldDeflectSound();
        break;
      case Kind::RobotHit:
        // Combos past the last clip share it: a combo of 12 plays index 7.
        PlayExplosionCombo(std::min(o.combo, MAX_COMBO_SOUND));
        break;
      case Kind::PlayerHit:
        // The explosion's own sound comes with its particles.
        PlayEnemyDieSound();
        PlayExplosionSound();
        break;
      case Kind::PlayerDown:
        PlayEnemyDieSound();
        break;
      case Kind::ShotFired:
        PlayRifleShotSound();  // every weapon sounds like a rifle
        break;
      case Kind::ShieldRaised:
        PlayShieldDrawSound();
        break;
      case Kind::BatteryBeep:
        PlayBipSound();
        break;
      case Kind::BatteryWarning:
        PlayWarningSound();
        break;
      case Kind::PhaseChanged:
        break;
    }
  }
}

void SoundManager::PlaySfx(int index) {
  // The bounds are tested before the slot is read, so a short list or an empty slot costs only a
  // debug line.
  if (!SFX || index < 0 || static_cast<size_t>(index) >= audioSFX.size() || !audioSFX[index]) {
    scene().log.Debug("SoundManager: no effect clip at index " + std::to_string(index));
    return;
  }
  SFX->PlayOnce(audioSFX[index]);
}

void SoundManager::PlayExplosionCombo(int combo) {
  if (!SFX || combo < 0 || static_cast<size_t>(combo) >= audioSFXex.size() || !audioSFXex[combo]) return;
  SFX->PlayOnce(audioSFXex[combo]);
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
