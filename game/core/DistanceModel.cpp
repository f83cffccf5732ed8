#include "game/core/DistanceModel.h"

namespace game {

int32_t DistanceModel::ClampStage(int64_t stage) { return static_cast<int32_t>(Clamp64(stage, 1, MAX_STAGE)); }

StageDistances DistanceModel::ForStage(int32_t stage) {
  // After w wins the stage is 30 + 5w long and ends at the sum of all lengths so far.
  const int64_t w = ClampStage(stage) - 1;
  const int64_t length = FIRST_LENGTH + LENGTH_STEP * w;
  const int64_t end = FIRST_LENGTH * (w + 1) + LENGTH_STEP * w * (w + 1) / 2;
  return {static_cast<int32_t>(end - length), static_cast<int32_t>(length), static_cast<int32_t>(end)};
}

int64_t Clamp64(int64_t value, int64_t lo, int64_t hi) { return value < lo ? lo : value > hi ? hi : value; }

int64_t AddCapped(int64_t a, int64_t b, int64_t max) {
  a = Clamp64(a, 0, max);
  b = Clamp64(b, 0, max);
  return a > max - b ? max : a + b;
}

int64_t MulCapped(int64_t a, int64_t b, int64_t max) {
  a = Clamp64(a, 0, max);
  b = Clamp64(b, 0, max);
  if (a == 0 || b == 0) return 0;
  return a > max / b ? max : a * b;
}

}  // namespace game
