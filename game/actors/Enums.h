#pragma once
#include <cstdint>

namespace game {

// Values are stored as they stand in template data; never renumber them.
struct Enums {
  // Robot kind.
  enum class ENEMY : int32_t { LIGHT = 0, HEAVY = 1, MINION = 2, BOSS = 3 };
  // Declared beside ENEMY for the templates; no behaviour reads it.
  enum class WEAPON : int32_t { RIFLE = 1, HANDGUN = 2, GUN = 3, LASER = 4 };
};

// A robot's weapon, which is also the key of its bullet pool and of its enemy pool.
// Enemy::WEAPON names this type.
enum class EnemyWeapon : int32_t { RED = 1, YELLOW = 2, GREEN = 3, BLUE = 4, PURPLE = 5, ROCKET = 6, BOMB = 7 };

// A robot template's health grade (ONE is one hit, ...; FOUR has no health of its own).
// Enemy::HEALTH names this type.
enum class EnemyHealth : int32_t { ONE = 0, TWO = 1, THREE = 2, FOUR = 3 };

}  // namespace game
