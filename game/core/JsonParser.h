#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Log.h"
#include "engine/io/Json.h"

namespace game {

// Arrays of records as JSON, inside an object with the one key "Stage" (the form the
// stage table is read in).
class JsonParser {
public:
  template <class T>
  struct Wrapper {
    std::vector<T> Stage;

    friend void to_json(nlohmann::json& j, const Wrapper& w) { j = nlohmann::json{{"Stage", w.Stage}}; }
    friend void from_json(const nlohmann::json& j, Wrapper& w) {
      // A missing "Stage" is an empty array; value() on anything but an object throws.
      w.Stage = j.value("Stage", std::vector<T>{});
    }
  };

  // The wrapper's array; malformed text or a wrongly typed record gives an empty array
  // and an error line, never a half-read table.
  template <class T>
  static std::vector<T> FromJson(std::string_view json) {
    engine::JsonResult<Wrapper<T>> result = engine::FromJson<Wrapper<T>>(json);
    if (!result) {
      engine::Log::Current().Error("JsonParser: cannot read the array: " + result.error);
      return {};
    }
    return std::move(result.value->Stage);
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& arr) {
    return ToJson(arr, false);
  }

  template <class T>
  static std::string ToJson(const std::vector<T>& arr, bool prettyPrinted) {
    Wrapper<T> wrapper{arr};
    return nlohmann::json(wrapper).dump(prettyPrinted ? 4 : -1);
  }
};

}  // namespace game
