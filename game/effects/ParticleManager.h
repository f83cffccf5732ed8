#pragma once
#include "engine/scene/SingletonComponent.h"
#include "engine/time/Task.h"

namespace game {

// The shared one-shot effects. Its preload is the last step of the boot; the effect
// objects themselves arrive with the effects work, so for now the preload only takes
// its physics step like every other loader.
class ParticleManager : public engine::SingletonComponent<ParticleManager> {
public:
  engine::Task PreLoad();
};

}  // namespace game
