#pragma once
#include <glm/vec3.hpp>

namespace platform {

// A colour laid over the whole screen, as what it does to every pixel under it:
// rgb * keep + add. A see-through layer of colour c and opacity a keeps 1 - a and adds
// c * a. Layers made of one another are one tint, so a shader can apply all the layers
// above what it draws in one step instead of each layer costing the screen a pass.
struct ScreenTint {
  glm::vec3 add{0.0f};
  float keep = 1.0f;

  static ScreenTint Layer(glm::vec3 color, float alpha) { return {color * alpha, 1.0f - alpha}; }
  // This tint, then `over` on top of it.
  ScreenTint Then(const ScreenTint& over) const { return {add * over.keep + over.add, keep * over.keep}; }
  glm::vec3 Apply(glm::vec3 rgb) const { return rgb * keep + add; }
  bool hidesAll() const { return keep <= 0.0f; }  // nothing under it shows
};

}  // namespace platform
