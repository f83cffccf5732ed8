/*
 * Maps a backend button name to its player-facing label by an exact, case-sensitive table search,
 * falling back to the name itself.
 */
#include "game/ui/PadButtonNames.h"

#include <cctype>

namespace game {

std::string PadButtonLabel(const std::string& name) {
  static const struct {
    const char* name;
    const char* label;
  } kLabels[] = {
      {"a", "A"},
      {"b", "B"},
      {"x", "X"},
      {"y", "Y"},
      {"back", "Back"},
      {"guide", "Guide"},
      {"start", "Start"},
      {"leftstick", "LS"},
      {"rightstick", "RS"},
      {"leftshoulder", "LB"},
      {"rightshoulder", "RB"},
      {"dpup", "D-pad up"},
      {"dpdown", "D-pad down"},
      {"dpleft", "D-pad left"},
      {"dpright", "D-pad right"},
      {"misc1", "Share"},
      {"touchpad", "Touchpad"},
  };
  for (const auto& l : kLabels)
    if (name == l.name) return l.label;
  std::string label = name;
  // toupper is undefined for negative char values, hence the unsigned cast; an empty name comes
  // back empty.
  if (!label.empty()) label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

}  // namespace game
