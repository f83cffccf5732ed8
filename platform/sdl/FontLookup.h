#pragma once
#include <string>

namespace platform {

// Finds a font file by family name through fontconfig, as the desktop's own programs
// do, so the game does not depend on where a distribution puts its fonts. Only the asked
// family counts: fontconfig's nearest substitute would break the layouts' measurements.
class FontLookup {
public:
  // The file of `family` in its regular or bold face; false with a one-line reason.
  static bool Find(const std::string& family, bool bold, std::string& path, std::string& error);
};

}  // namespace platform
