#pragma once
#include <string_view>

namespace game {

// The content files as they were when the game was built ("stages.json", ...): the copy
// that plays when no file is found or a file is bad. Empty for a name that was not built in.
std::string_view BuiltinContent(std::string_view fileName);

}  // namespace game
