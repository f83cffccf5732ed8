#pragma once
#include <glm/gtc/quaternion.hpp>

#include "game/world/ResourceManager.h"

namespace bench {

// Hands out every robot and bullet of the seven weapons, spread along the track as in play:
// robots on both sides, bullets in flight between.
inline void FillPools(game::ResourceManager& rm) {
  const glm::quat none(1, 0, 0, 0);
  for (int key = 1; key <= 7; ++key) {
    for (int i = 0; i < 6; ++i) rm.SpawnEnemy(key, {(i % 2 ? -6.0f : 6.0f), 0, 20.0f + 8 * i + key * 1.1f}, none);
    for (int i = 0; i < 7; ++i) rm.SpawnBullet(key, {-9.0f + key * 2.5f, 1, 10.0f + 5 * i}, none);
  }
}

}  // namespace bench
