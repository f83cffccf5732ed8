#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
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
      // A missing "Stage" is an empty array. A bad record refuses the whole array, with
      // its number in the error: a table with a hole would shift every later stage.
      if (!j.is_object()) throw std::invalid_argument("the text is not an object");
      w.Stage.clear();
      const auto it = j.find("Stage");
      if (it == j.end()) return;
      if (!it->is_array()) throw std::invalid_argument("\"Stage\" is not an array");
      for (size_t i = 0; i < it->size(); ++i) {
        try {
          w.Stage.push_back((*it)[i].template get<T>());
        } catch (const std::exception& e) {
          throw std::invalid_argument("record " + std::to_string(i + 1) + ": " + e.what());
        }
      }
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
