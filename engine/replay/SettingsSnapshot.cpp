/*
 * Turns chosen settings into one line of JSON and loads such an object back into a store, where
 * the kind of each JSON value picks the setter.
 */
#include "engine/replay/SettingsSnapshot.h"

#include <nlohmann/json.hpp>

#include "engine/io/SettingsStore.h"

namespace engine {

std::string SettingsSnapshot::ToJson(const SettingsStore& store, const std::vector<std::string>& keys) {
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& key : keys) {
    auto it = store.values().find(key);
    if (it != store.values().end()) std::visit([&](const auto& v) { out[key] = v; }, it->second);
  }
  // Bytes that are not valid UTF-8 become replacement characters; the default handler would throw.
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool SettingsSnapshot::Load(std::string_view json, SettingsStore& store, std::string& error) {
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "the settings are not a JSON object";
    return false;
  }
  for (const auto& [key, value] : parsed.items()) {
    // Integers are tested first because is_number is true for them too: 3 goes to SetInt64, 3.0 to
    // SetFloat.
    if (value.is_number_integer())
      store.SetInt64(key, value.get<int64_t>());
    else if (value.is_number())
      store.SetFloat(key, static_cast<float>(value.get<double>()));
    else if (value.is_string())
      store.SetString(key, value.get<std::string>());
    else {
      error = "the setting '" + key + "' is neither a number nor a text";
      return false;
    }
  }
  return true;
}

}  // namespace engine
