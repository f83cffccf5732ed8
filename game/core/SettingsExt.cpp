/*
 * Stores booleans as integers and doubles as text. The forms that take a store do the work; the
 * others forward to them with the current scene's store, so they need a current scene. Doubles go
 * in through DoubleToString and come out through StringToDouble, and the two must agree on the
 * spelling of NaN and the infinities.
 */
#include "game/core/SettingsExt.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/app/NumberText.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/Scene.h"

namespace game {

namespace {
engine::SettingsStore& Store() { return engine::Scene::Current()->settings(); }
}  // namespace

void SettingsExt::SetBool(engine::SettingsStore& store, std::string_view name, bool booleanValue) {
  store.SetInt(name, booleanValue ? 1 : 0);
}

bool SettingsExt::GetBool(const engine::SettingsStore& store, std::string_view name) {
  return store.GetInt(name, 0) == 1;
}

bool SettingsExt::GetBool(const engine::SettingsStore& store, std::string_view name, bool defaultValue) {
  // The default covers only a missing key: a stored 2 reads false even when defaultValue is true.
  if (!store.HasKey(name)) return defaultValue;
  return store.GetInt(name, 0) == 1;
}

void SettingsExt::SetDouble(engine::SettingsStore& store, std::string_view key, double value) {
  store.SetString(key, DoubleToString(value));
}

double SettingsExt::GetDouble(const engine::SettingsStore& store, std::string_view key, double defaultValue) {
  // The default takes the same trip through text and comes back unchanged; stored text that cannot
  // be read gives 0, not the default.
  return StringToDouble(store.GetString(key, DoubleToString(defaultValue)));
}

void SettingsExt::SetBool(std::string_view name, bool booleanValue) { SetBool(Store(), name, booleanValue); }
bool SettingsExt::GetBool(std::string_view name) { return GetBool(Store(), name); }
bool SettingsExt::GetBool(std::string_view name, bool defaultValue) { return GetBool(Store(), name, defaultValue); }
void SettingsExt::SetDouble(std::string_view key, double value) { SetDouble(Store(), key, value); }
double SettingsExt::GetDouble(std::string_view key, double defaultValue) {
  return GetDouble(Store(), key, defaultValue);
}
double SettingsExt::GetDouble(std::string_view key) { return GetDouble(key, 0); }

std::string SettingsExt::DoubleToString(double target) {
  // to_chars never consults the locale and its plain form is the shortest round trip.
  if (std::isnan(target)) return "NaN";
  if (std::isinf(target)) return target > 0 ? "Infinity" : "-Infinity";
  // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308, so
  // 32 leave room.
  char buffer[32];
  const auto result = engine::FloatToChars(buffer, buffer + sizeof buffer, target);
  return std::string(buffer, result.ptr);
}

double SettingsExt::StringToDouble(std::string_view target) {
  if (target.empty()) return 0;
  if (target == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (target == "Infinity") return std::numeric_limits<double>::infinity();
  if (target == "-Infinity") return -std::numeric_limits<double>::infinity();
  double value = 0;
  const char* end = target.data() + target.size();
  const auto result = engine::FloatFromChars(target.data(), end, value);
  // The whole text must be used up: "1.5x" stops at the x and gives 0, not 1.5.
  if (result.ec != std::errc() || result.ptr != end) return 0;
  return value;
}

}  // namespace game
