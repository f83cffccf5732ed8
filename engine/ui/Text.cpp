#include "engine/ui/Text.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

namespace engine {

float Text::pixelFontSize() const {
  const auto* rt = Find<UiRect>();
  if (!rt) return static_cast<float>(fontSize);
  // The scales on the chain count too, so a label that pops with a scale tween grows.
  const float chainScale = std::abs(rt->LocalToCanvas({0.0f, 1.0f}).y - rt->LocalToCanvas({0.0f, 0.0f}).y);
  const Canvas* canvas = rt->canvas();
  return static_cast<float>(fontSize) * chainScale * (canvas ? canvas->scaleFactor() : 1.0f);
}

Rect Text::screenRect() const {
  const auto* rt = Find<UiRect>();
  return rt ? rt->screenRect() : Rect{};
}

}  // namespace engine
