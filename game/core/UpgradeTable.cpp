/*
 * The upgrade table is read from JSON and refused as a whole at the first missing or unfit field.
 * ReadUpgradeTable passes each upgrade's name to Track, which reads the fields through Number and
 * PriceFactor. The path is extended on the way down, so an error can point at a place such as
 * /shieldRecover/step. The built-in table goes through the same checks.
 */
#include "game/core/UpgradeTable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/core/BuiltinContent.h"
#include "game/core/FieldError.h"

namespace game {

namespace {

// The result refers into the given object, which must outlive it. For a missing key the error
// carries the parent's path, as the key itself has no place.
const nlohmann::json& Member(const nlohmann::json& object, const std::string& at, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw FieldError(at, std::string("\"") + key + "\" is missing");
  return *it;
}

float Number(const nlohmann::json& object, const std::string& at, const char* key, float least) {
  const nlohmann::json& value = Member(object, at, key);
  const std::string where = at + "/" + key;
  if (!value.is_number()) throw FieldError(where, std::string(value.type_name()) + ", not a number");
  const double d = value.get<double>();
  // NaN would pass both comparisons, so isfinite is needed as well. The test is made on the
  // double, before narrowing to float.
  if (!std::isfinite(d) || d < least || d > 1e6) throw FieldError(where, value.dump() + " is out of range");
  return static_cast<float>(d);
}

int PriceFactor(const nlohmann::json& object, const std::string& at) {
  const nlohmann::json& value = Member(object, at, "priceFactor");
  const std::string where = at + "/priceFactor";
  // A number written as 50.0 is refused too, since nlohmann holds it as a float.
  if (!value.is_number_integer()) throw FieldError(where, value.dump() + " is not a whole number");
  // An unsigned value of 2^63 or more turns negative here and then fails the lower bound.
  const int64_t n = value.get<int64_t>();
  // The price at the highest level, 10^12 x factor, must stay within 64 bits; a price above
  // the most coins counted is only never affordable.
  if (n < 1 || n > MAX_PRICE_FACTOR) throw FieldError(where, value.dump() + " is not from 1 to 1000000");
  return static_cast<int>(n);
}

UpgradeTrack Track(const nlohmann::json& doc, const char* name) {
  const nlohmann::json& object = Member(doc, "", name);
  const std::string at = std::string("/") + name;
  if (!object.is_object()) throw FieldError(at, std::string(object.type_name()) + ", not an object");
  // Braces evaluate from left to right, so with several bad fields the base is reported first.
  return {Number(object, at, "base", 0), Number(object, at, "step", 0), PriceFactor(object, at)};
}

}  // namespace

UpgradeTable ReadUpgradeTable(const nlohmann::json& doc) {
  if (!doc.is_object()) throw FieldError("", std::string("the table is ") + doc.type_name() + ", not an object");
  return {Track(doc, "shieldCapacity"), Track(doc, "shieldRecover"), Track(doc, "barrierDuration")};
}

UpgradeTable UpgradeTable::BuiltIn() {
  return ReadUpgradeTable(nlohmann::json::parse(BuiltinContent("upgrades.json")));
}

}  // namespace game
