#pragma once
#include "engine/scene/Component.h"
#include "engine/ui/Color32.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A coloured shape filling its object's UiRect. It is also what the pointer hits:
// an active, enabled image with takesPointer set catches the pointer (even when fully
// transparent, which makes invisible touch areas) and hides whatever is drawn below it.
// The renderer draws active, enabled images only.
class Image : public Component {
public:
  enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Color32 color{};            // white
  Sprite sprite{};            // a solid rectangle
  bool takesPointer = true;   // catches the pointer
  float fillFraction = 1.0f;  // 0..1, the share drawn from the fill origin: a bar's level
  FillDirection fillDirection = FillDirection::LeftToRight;

  Rect screenRect() const;        // pixels; empty without a UiRect
  Rect FilledScreenRect() const;  // the part drawn at the current fillFraction
};

}  // namespace engine
