#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "platform/sdl/GlSurface.h"

namespace platform {

// The page's canvas and its WebGL 2 context. The page lays the canvas out (the whole
// screen in portrait, a portrait strip in landscape, inside the safe area); each frame
// its drawing buffer follows that size times the device's pixel ratio.
class WebCanvas final : public GlSurface {
public:
  static constexpr const char* kSelector = "#canvas";

  // Makes the context current; false with the reason in `error`.
  bool Open(std::string& error);
  // Follows the page's layout; true when the size changed.
  bool FollowLayout();
  glm::ivec2 drawableSize() const override { return size_; }
  glm::vec2 cssSize() const { return css_; }  // the canvas in CSS pixels

private:
  glm::ivec2 size_{1, 1};
  glm::vec2 css_{1, 1};
};

}  // namespace platform
