#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore;

// The settings store's values as one JSON object, so a recording can start a replay from
// the progress its game started from.
struct SettingsSnapshot {
  // Only the values under `keys`: the rows another program keeps in the file stay out.
  static std::string ToJson(const SettingsStore& store, const std::vector<std::string>& keys);
  // Writes every value of `json` into `store`; false with `error` if it is not an object
  // of numbers and strings.
  static bool Load(std::string_view json, SettingsStore& store, std::string& error);
};

}  // namespace engine
