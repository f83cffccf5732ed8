#pragma once
#include <string>

namespace platform {

// Finds a font file through fontconfig, as the desktop's own programs do, so the game does
// not depend on where a distribution puts its fonts. The asked family comes first (the
// layouts were measured with it); without it, another face that has every character the
// game draws serves, proportional and sans-serif by its name where one is, so a machine with
// other fonts still plays.
class FontLookup {
public:
  // The file of `family` (or its stand-in) in its regular or bold face; false with a
  // one-line reason a player can act on.
  static bool Find(const std::string& family, bool bold, std::string& path, std::string& error);
  // Both faces from one reading of fontconfig's configuration and font list, which costs
  // milliseconds at every reading.
  static bool FindBoth(const std::string& family, std::string& regular, std::string& bold, std::string& error);
};

}  // namespace platform
