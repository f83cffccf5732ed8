#pragma once
#include <glm/vec3.hpp>

namespace engine {

// How a surface looks. Plain values: the game tints them while it runs.
struct Material {
  glm::vec3 color{1.0f};     // base colour, lit by the scene's light (linear 0 to 1)
  glm::vec3 emissive{0.0f};  // added after lighting: glows the same in light and shade
  float alpha = 1.0f;        // below 1 the surface is blended and drawn after the opaque ones
};

}  // namespace engine
