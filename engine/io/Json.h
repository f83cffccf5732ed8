#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The outcome of reading a record from JSON text: the value, or why there is none.
template <class T>
struct JsonResult {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

// Parses `text` into T through its nlohmann from_json (declare records with
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT so that a missing key keeps the
// field's default and unknown keys are ignored). Malformed text or a value of the wrong
// type is an error value, never an exception; so is any std::exception a from_json throws.
template <class T>
JsonResult<T> FromJson(std::string_view text) {
  JsonResult<T> result;
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    result.error = "malformed JSON";
    return result;
  }
  try {
    result.value = doc.get<T>();
  } catch (const std::exception& e) {  // nlohmann's own errors and a reader's refusals
    result.error = e.what();
  }
  return result;
}

template <class T>
std::string ToJson(const T& value) {
  return nlohmann::json(value).dump();
}

}  // namespace engine
