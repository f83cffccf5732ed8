#pragma once
#include <functional>
#include <string_view>

namespace engine {

// Told when a file of ours has just reached a step that a kill right after must leave
// whole: a transaction committed, a line appended, a file put in place. The crash
// harness has the program killed there; play sets none.
using WriteStep = std::function<void(std::string_view step)>;

}  // namespace engine
