#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/SingletonComponent.h"
#include "game/core/Outcome.h"

namespace engine {
class AudioSource;
}

namespace game {

// Every sound of the game goes through here: effects as one-shots on the effects
// source (so they overlap), music on the music source. Each play operation is bound to
// a fixed clip index. The sounds of play come from the frame's outcomes.
class SoundManager : public engine::SingletonComponent<SoundManager>, public OutcomeReader {
public:
  enum Sfx {
    CLICK = 0,
    CANCEL,
    ENEMY_DIE,
    EXPLOSION,
    LOSE,
    HANDGUN_SHOT,
    RIFLE_SHOT,
    ROCKET_SHOT,
    SHIELD_DEFLECT,
    SHIELD_DRAW,
    WARNING,
    BIP,
    SFX_COUNT
  };
  static constexpr int MAX_COMBO_SOUND = 7;

  engine::AudioSource* SFX = nullptr;            // set by the scene
  engine::AudioSource* BGM = nullptr;            // set by the scene
  std::vector<engine::AudioClipPtr> audioSFXex;  // combo explosions by combo 0..7
  std::vector<engine::AudioClipPtr> audioSFX;    // effects at the indices of Sfx
  std::vector<engine::AudioClipPtr> audioBGM;    // music; only track 0 is used

  void PlayClickSound() { PlaySfx(CLICK); }
  void PlayCancelSound() { PlaySfx(CANCEL); }
  void PlayEnemyDieSound() { PlaySfx(ENEMY_DIE); }
  void PlayExplosionSound() { PlaySfx(EXPLOSION); }
  void PlayLoseSound() { PlaySfx(LOSE); }
  void PlayHandgunShotSound() { PlaySfx(HANDGUN_SHOT); }
  void PlayRifleShotSound() { PlaySfx(RIFLE_SHOT); }
  void PlayRocketShotSound() { PlaySfx(ROCKET_SHOT); }
  void PlayShieldDeflectSound() { PlaySfx(SHIELD_DEFLECT); }
  void PlayShieldDrawSound() { PlaySfx(SHIELD_DRAW); }
  void PlayWarningSound() { PlaySfx(WARNING); }
  void PlayBipSound() { PlaySfx(BIP); }
  void PlayExplosionCombo(int combo);
  void PlayHomeSound();
  void StopGameSound();
  void UnpauseGameSound();
  void MuteSFX();
  void CallSFX();

  void OnFirstWake() override;
  void OnDestroy() override;
  void Read(std::span<const Outcome> outcomes) override;

private:
  void PlaySfx(int index);
};

}  // namespace game
