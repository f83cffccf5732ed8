#pragma once
#include <stdexcept>
#include <string>

namespace game {

// A value of a content file that cannot be played: `pointer` says where it is (a JSON
// pointer such as "/2/s3", "" for the whole text) and what() says why.
class FieldError : public std::invalid_argument {
public:
  FieldError(std::string pointer, const std::string& why) : std::invalid_argument(why), pointer(std::move(pointer)) {}
  std::string pointer;
};

}  // namespace game
