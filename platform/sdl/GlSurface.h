#pragma once
#include <glm/vec2.hpp>

namespace platform {

// What the GL renderers draw into: a window on the desktop, a canvas in the browser.
class GlSurface {
public:
  virtual ~GlSurface() = default;
  virtual glm::ivec2 drawableSize() const = 0;  // pixels
};

}  // namespace platform
