#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

namespace game {

// One stage of the stage table. s1..s8 are spawn intervals in seconds (0 or less: the
// point is idle); s1..s5 start points 1..5 with weapons 1..5, s6 point 6 with weapon 1,
// s7 and s8 point 6 with weapon 6 (rockets). bT is the stage's boss type.
struct StageData {
  int32_t s1 = 0;
  int32_t s2 = 0;
  int32_t s3 = 0;
  int32_t s4 = 0;
  int32_t s5 = 0;
  int32_t s6 = 0;
  int32_t s7 = 0;
  int32_t s8 = 0;
  int32_t bT = 0;

  bool operator==(const StageData&) const = default;
};

// By name; a missing key reads 0 and other keys are ignored.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StageData, s1, s2, s3, s4, s5, s6, s7, s8, bT)

}  // namespace game
