#pragma once
#include <string>
#include <string_view>

namespace engine {
class SettingsStore;
}

namespace game {

// Booleans and doubles on top of the settings store, which keeps only integers,
// floats and strings. Booleans are the integers 1 and 0 (anything else reads false);
// doubles are text in the shortest form that reads back to the same double. The text
// is the same in every locale, so a value saved under one reads back under any other.
// Each operation has a form over the current scene's store and one over a given store.
class SettingsExt {
public:
  static void SetBool(std::string_view name, bool booleanValue);
  static bool GetBool(std::string_view name);
  static bool GetBool(std::string_view name, bool defaultValue);
  static void SetDouble(std::string_view key, double value);
  static double GetDouble(std::string_view key, double defaultValue);
  static double GetDouble(std::string_view key);

  static void SetBool(engine::SettingsStore& store, std::string_view name, bool booleanValue);
  static bool GetBool(const engine::SettingsStore& store, std::string_view name);
  static bool GetBool(const engine::SettingsStore& store, std::string_view name, bool defaultValue);
  static void SetDouble(engine::SettingsStore& store, std::string_view key, double value);
  static double GetDouble(const engine::SettingsStore& store, std::string_view key, double defaultValue);

  static std::string DoubleToString(double target);
  // 0 for empty or unreadable text; otherwise the double it spells.
  static double StringToDouble(std::string_view target);
};

}  // namespace game
