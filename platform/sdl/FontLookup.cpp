/*
 * Asks fontconfig for its best match to a family and weight, then accepts the answer only after
 * checking both, filling either the path or the error. The configuration is loaded and destroyed
 * within each call, so nothing is kept between calls.
 */
#include "platform/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

namespace platform {

bool FontLookup::Find(const std::string& family, bool bold, std::string& path, std::string& error) {
  const std::string wanted = family + (bold ? " Bold" : "");
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    error = "fontconfig could not load its configuration";
    return false;
  }
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  bool found = false;
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0) {
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    // A bold request needs at least demibold, so a family with only a regular face fails; a
    // regular request takes whatever weight was matched.
    found = !bold || weight >= FC_WEIGHT_DEMIBOLD;
    // The string belongs to the match, so it is copied before the pattern is destroyed.
    if (found) path = reinterpret_cast<const char*>(file);
  }
  if (!found) error = "font \"" + wanted + "\" not found (install the package fonts-dejavu-core)";
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return found;
}

}  // namespace platform
