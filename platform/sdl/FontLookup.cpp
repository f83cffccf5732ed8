#include "platform/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

// Every character the game's texts use: printable ASCII.
FcCharSet* GameCharacters() {
  FcCharSet* set = FcCharSetCreate();
  for (FcChar32 c = 0x20; c <= 0x7e; ++c) FcCharSetAddChar(set, c);
  return set;
}

FcPattern* Wanted(FcConfig* config, const char* family, bool bold) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

// The asked family itself, in the asked weight; fontconfig's nearest substitute does not count.
bool FindFamily(FcConfig* config, const std::string& family, bool bold, std::string& path) {
  FcPattern* pattern = Wanted(config, family.c_str(), bold);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcChar8* matchedFamily = nullptr;
  FcChar8* file = nullptr;
  int weight = 0;
  bool found = false;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
      FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0) {
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    found = !bold || weight >= FC_WEIGHT_DEMIBOLD;
    if (found) path = reinterpret_cast<const char*>(file);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

// How well a face stands in for a sans-serif text face: lower is better. Fontconfig's own
// order does not tell a monospaced or serif family from a sans-serif one when none of its
// preferred families is installed (with only Liberation's it puts Mono first).
int StandInRank(FcPattern* font) {
  int spacing = FC_PROPORTIONAL;
  FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
  if (spacing != FC_PROPORTIONAL) return 3;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) return 2;
  std::string name = reinterpret_cast<const char*>(family);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  if (name.find("sans") != std::string::npos) return 0;
  return name.find("serif") != std::string::npos ? 2 : 1;
}

// Fontconfig's faces for sans-serif, best first; the best ranked with every character the game draws.
bool FindStandIn(FcConfig* config, bool bold, std::string& path) {
  FcPattern* pattern = Wanted(config, "sans-serif", bold);
  FcCharSet* needed = GameCharacters();
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  int best = 4;
  for (int i = 0; fonts && i < fonts->nfont && best > 0; ++i) {
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    const int rank = StandInRank(fonts->fonts[i]);
    if (rank < best && FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
        FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch && FcCharSetIsSubset(needed, has)) {
      path = reinterpret_cast<const char*>(file);
      best = rank;
    }
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcCharSetDestroy(needed);
  FcPatternDestroy(pattern);
  return best < 4;
}

// One face from a loaded configuration; the reason a player can act on in `error` without one.
bool FindIn(FcConfig* config, const std::string& family, bool bold, std::string& path, std::string& error) {
  if (FindFamily(config, family, bold, path) || FindStandIn(config, bold, path)) return true;
  error =
      "no font to draw the game's text: none installed has all of its letters and digits"
      " (on Debian, install the package fonts-dejavu-core)";
  return false;
}

// Fontconfig's configuration and font list, read afresh; nullptr with `error` set.
FcConfig* LoadConfig(std::string& error) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) error = "fontconfig could not load its configuration";
  return config;
}

}  // namespace

bool FontLookup::Find(const std::string& family, bool bold, std::string& path, std::string& error) {
  FcConfig* config = LoadConfig(error);
  if (!config) return false;
  const bool found = FindIn(config, family, bold, path, error);
  FcConfigDestroy(config);
  return found;
}

bool FontLookup::FindBoth(const std::string& family, std::string& regular, std::string& bold, std::string& error) {
  FcConfig* config = LoadConfig(error);
  if (!config) return false;
  const bool found = FindIn(config, family, false, regular, error) && FindIn(config, family, true, bold, error);
  FcConfigDestroy(config);
  return found;
}

}  // namespace platform
