#pragma once
#include <glm/vec2.hpp>
#include <string>

namespace platform {

// Writes the current back buffer (before the swap) as a PNG, rows flipped to top first.
// False with the reason in `error`.
bool WriteScreenshot(const std::string& path, glm::ivec2 size, std::string& error);

}  // namespace platform
