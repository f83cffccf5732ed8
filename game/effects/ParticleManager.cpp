#include "game/effects/ParticleManager.h"

namespace game {

engine::Task ParticleManager::PreLoad() { co_await engine::NextPhysicsStep(); }

}  // namespace game
