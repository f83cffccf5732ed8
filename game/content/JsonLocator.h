#pragma once
#include <cstddef>
#include <string_view>

namespace game {

// Where things are in a JSON text, for error lines a designer can act on.
class JsonLocator {
public:
  // Line (from 1) of the value that the JSON pointer (`"/2/s3"`, `""` for the whole
  // text) names in well-formed `text`; where a step is not there, the line of the
  // deepest value that is.
  static int LineOf(std::string_view text, std::string_view pointer);
  // Line (from 1) of the character at `offset`.
  static int LineAt(std::string_view text, size_t offset);
};

}  // namespace game
