/*
 * Stage records are converted between JSON and StageData here, and a whole table can be checked
 * with errors that say where they are. Both from_json and the table check end in ReadField, which
 * decides what fits a field, so the check accepts the same values as the reader. Failures travel
 * as exceptions, and CheckStageTable turns the reader's into a FieldError with a path such as
 * /2/s3.
 */
#include "game/core/StageData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "game/core/FieldError.h"

namespace game {

namespace {

// A whole number within 32 bits, or an error naming the field; nlohmann's own conversion
// would truncate 2.5 and is undefined for 1e20.
void ReadField(const nlohmann::json& record, const char* key, int32_t& out) {
  const auto it = record.find(key);
  if (it == record.end()) return;  // absent: the field keeps 0
  const std::string name = std::string("\"") + key + "\"";
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  // Unsigned comes first because is_number_integer is true for unsigned values as well. Read as
  // int64_t, 18446744073709551615 would become -1 and pass the range test.
  if (it->is_number_unsigned()) {
    const auto n = it->get<uint64_t>();
    if (n > static_cast<uint64_t>(hi)) throw std::invalid_argument(name + ": " + it->dump() + " is outside 32 bits");
    out = static_cast<int32_t>(n);
  } else if (it->is_number_integer()) {
    const auto n = it->get<int64_t>();
    if (n < lo || n > hi) throw std::invalid_argument(name + ": " + it->dump() + " is outside 32 bits");
    out = static_cast<int32_t>(n);
  } else if (it->is_number_float()) {
    const double d = it->get<double>();
    // Written as a negation so that NaN, which fails every comparison, is refused too. The range
    // is tested before the cast below, since casting a double that does not fit is undefined. A
    // float such as 2.0 passes both tests and is stored as 2.
    if (!(d >= lo && d <= hi)) throw std::invalid_argument(name + ": " + it->dump() + " is outside 32 bits");
    if (d != std::trunc(d)) throw std::invalid_argument(name + ": " + it->dump() + " is not a whole number");
    out = static_cast<int32_t>(d);
  } else {
    throw std::invalid_argument(name + " is " + it->type_name() + ", not a number");
  }
}

}  // namespace

void from_json(const nlohmann::json& j, StageData& record) {
  if (!j.is_object()) throw std::invalid_argument(std::string("a record is ") + j.type_name() + ", not an object");
  // Clears what a reused record held, so a missing key reads 0 and not the old value. If a later
  // field throws, the fields before it are already filled in.
  record = StageData{};
  ReadField(j, "s1", record.s1);
  ReadField(j, "s2", record.s2);
  ReadField(j, "s3", record.s3);
  ReadField(j, "s4", record.s4);
  ReadField(j, "s5", record.s5);
  ReadField(j, "s6", record.s6);
  ReadField(j, "s7", record.s7);
  ReadField(j, "s8", record.s8);
  ReadField(j, "bT", record.bT);
}

void to_json(nlohmann::json& j, const StageData& r) {
  // Every inner pair starts with a string, which makes nlohmann build an object and not an array
  // of arrays.
  j = {{"s1", r.s1}, {"s2", r.s2}, {"s3", r.s3}, {"s4", r.s4}, {"s5", r.s5},
       {"s6", r.s6}, {"s7", r.s7}, {"s8", r.s8}, {"bT", r.bT}};
}

void CheckStageTable(const nlohmann::json& doc) {
  if (!doc.is_array()) throw FieldError("", std::string("the table is ") + doc.type_name() + ", not an array");
  if (doc.empty()) throw FieldError("", "the table has no records");
  for (size_t i = 0; i < doc.size(); ++i) {
    const std::string at = "/" + std::to_string(i);
    const nlohmann::json& record = doc[i];
    if (!record.is_object()) throw FieldError(at, std::string("a record is ") + record.type_name() + ", not an object");
    // One field at a time through the stage manager's own reader, so the error names it.
    for (const auto& [key, value] : record.items()) {
      try {
        // The braces build an object with this one key. The fields it lacks are skipped, so an
        // error can only concern this key: 2.5 for s1 in the second record is reported at /1/s1. A
        // key that StageData does not know passes.
        nlohmann::json{{key, value}}.get<StageData>();
      } catch (const std::exception& e) {
        throw FieldError(at + "/" + key, e.what());
      }
    }
  }
}

}  // namespace game
