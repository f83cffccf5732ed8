#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "engine/ui/Rect.h"

namespace engine {

// A label drawn inside its object's UiRect. Labels never catch the pointer.
class Text : public Component {
public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };

  std::string text;
  int fontSize = 48;  // canvas units: the line height at the reference resolution
  Color32 color{};    // white
  Alignment alignment = Alignment::MiddleCenter;
  bool bold = false;
  // A line wider than its rectangle is drawn smaller until it fits, never spilling onto
  // what lies beside it (a longer number, a longer word in another language).
  bool shrinkToFit = true;

  float pixelFontSize() const;  // fontSize on the current screen
  Rect screenRect() const;      // pixels; empty without a UiRect
};

}  // namespace engine
