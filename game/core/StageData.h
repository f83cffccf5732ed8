#pragma once
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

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

// By name; a missing key reads 0 and other keys are ignored. A record that is not an
// object, or a field that is not a whole number within 32 bits (1e20, 2.5, "3", null),
// is refused with an error naming the field (std::invalid_argument).
void from_json(const nlohmann::json& j, StageData& record);
void to_json(nlohmann::json& j, const StageData& record);

// Refuses (FieldError) a stage table that is not a non-empty array of records, or a
// record that from_json would refuse, naming the record and the field.
void CheckStageTable(const nlohmann::json& doc);

}  // namespace game
