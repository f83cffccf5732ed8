/*
 * Turns an image's UiRect into screen pixels and cuts that rectangle down to the share that
 * fillFraction leaves visible.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiRect.h"

namespace engine {

Rect Image::screenRect() const {
  const auto* rt = Find<UiRect>();
  return rt ? rt->screenRect() : Rect{};
}

Rect Image::FilledScreenRect() const {
  Rect r = screenRect();
  const float f = fillFraction > 0.0f ? std::min(fillFraction, 1.0f) : 0.0f;  // NaN draws nothing
  switch (fillDirection) {
    case FillDirection::LeftToRight:
      r.max.x = r.min.x + r.width() * f;
      break;
    case FillDirection::RightToLeft:
      // The edge the fill starts from stays put and the other moves: x from 100 to 300 at 0.25
      // becomes 250 to 300.
      r.min.x = r.max.x - r.width() * f;
      break;
    case FillDirection::BottomToTop:
      r.max.y = r.min.y + r.height() * f;
      break;
    case FillDirection::TopToBottom:
      r.min.y = r.max.y - r.height() * f;
      break;
  }
  return r;
}

}  // namespace engine
