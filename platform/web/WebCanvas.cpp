/*
 * Creates the WebGL 2 context on the page's canvas and keeps its drawing buffer at the laid-out
 * size in device pixels. Open sizes it once; FollowLayout has to be called again to notice later
 * layout changes.
 */
#include "platform/web/WebCanvas.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform {

bool WebCanvas::Open(std::string& error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.antialias = true;
  attributes.preserveDrawingBuffer = true;  // a screenshot of the page shows the last frame
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kSelector, &attributes);
  if (context <= 0) {
    error = "this browser gives no WebGL 2 context (error " + std::to_string(static_cast<int>(context)) + ")";
    return false;
  }
  emscripten_webgl_make_context_current(context);
  FollowLayout();
  return true;
}

bool WebCanvas::FollowLayout() {
  double width = 0, height = 0;
  emscripten_get_element_css_size(kSelector, &width, &height);
  const double ratio = emscripten_get_device_pixel_ratio();
  // A 360 by 640 canvas at ratio 2.5 gets 900 by 1600 pixels; a collapsed one still gets 1 by 1.
  const glm::ivec2 size(std::max(1, static_cast<int>(std::lround(width * ratio))),
                        std::max(1, static_cast<int>(std::lround(height * ratio))));
  css_ = glm::vec2(static_cast<float>(std::max(width, 1.0)), static_cast<float>(std::max(height, 1.0)));
  // Setting a canvas's size clears it, even to the same value, so an unchanged one returns here.
  if (size == size_) return false;
  size_ = size;
  emscripten_set_canvas_element_size(kSelector, size_.x, size_.y);
  return true;
}

}  // namespace platform
