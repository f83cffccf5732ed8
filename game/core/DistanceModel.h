#pragma once
#include <cstdint>

namespace game {

// Where a stage starts and ends on the run, and how long it is.
struct StageDistances {
  int32_t distance = 0;      // where the stage starts
  int32_t distanceTemp = 0;  // its length
  int32_t stageCheck = 0;    // where it ends

  bool operator==(const StageDistances&) const = default;
};

// The distance model of the progression: the first stage is 30 units long, each won
// stage adds 5, and each stage starts where the one before ended. Only these states
// can be reached, so saved distances can be checked against the saved stage.
class DistanceModel {
public:
  static constexpr int32_t FIRST_LENGTH = 30;
  static constexpr int32_t LENGTH_STEP = 5;
  // The last stage the progression counts to: there a stage ends at 1,000,550,000
  // units, which keeps every distance (and one more win) well inside 32 bits.
  static constexpr int32_t MAX_STAGE = 20000;

  static int32_t ClampStage(int64_t stage);
  // The distances of `stage` (clamped to 1..MAX_STAGE).
  static StageDistances ForStage(int32_t stage);
};

// Adds and multiplies non-negative amounts (coins, points) without passing `max`.
int64_t AddCapped(int64_t a, int64_t b, int64_t max);
int64_t MulCapped(int64_t a, int64_t b, int64_t max);
int64_t Clamp64(int64_t value, int64_t lo, int64_t hi);

}  // namespace game
