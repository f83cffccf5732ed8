#pragma once
#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Ref.h"

namespace engine {

class RenderWorld;
class SceneObject;

// Everything one frame draws, as plain values: the views of the live cameras, the light,
// each mesh and each particle. Built from the RenderWorld by Capture, drawn by a backend;
// a kept copy draws the same picture again later, whatever the scene has done since.
class DrawList {
public:
  // One camera's pass over the items.
  struct View {
    glm::mat4 view{1.0f};  // world to camera space
    glm::vec3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float fieldOfView = 60.0f;  // degrees, vertical
    float nearClipPlane = 0.3f, farClipPlane = 1000.0f;
    Camera::Clear clear = Camera::Clear::Color;
    glm::vec3 clearColor{0.0f};
    bool fog = false;
    float fogStart = 0, fogEnd = 0;
    int depth = 0;

    glm::mat4 ProjectionMatrix(float aspect) const;
  };
  struct Lighting {
    bool lit = false;  // false: surfaces show their base colour
    glm::vec3 direction{0, -1, 0};
    glm::vec3 color{0.0f};  // intensity included
    glm::vec3 ambient{1.0f};
  };
  struct Item {
    MeshPtr mesh;
    glm::mat4 model{1.0f};
    Material material;
    Ref<SceneObject> source;  // the object it showed; empty once that is gone
  };
  struct Particle {
    glm::vec3 position{0.0f};
    float size = 0;
    glm::vec4 color{0.0f};  // additive: alpha is brightness
  };

  std::vector<View> views;  // in drawing order: by camera depth, then the order they went live
  Lighting light;
  std::vector<Item> items;  // meshes with something to draw, in no particular order
  std::vector<Particle> particles;
  double time = 0;  // the scene's scaled time when it was captured

  // Fixed capacities: a bounded list never grows past them, so capturing allocates
  // nothing; what does not fit is left out and counted in `dropped`.
  void Reserve(size_t viewCount, size_t itemCount, size_t particleCount);
  bool bounded = false;
  size_t dropped = 0;

  void Clear();
  // What `world` would draw now.
  void Capture(const RenderWorld& world, double sceneTime);
  // The same picture as `other`, within this list's capacities.
  void CopyFrom(const DrawList& other);
  // Adds one item unless a bounded list is full; false when it was left out.
  bool Add(const Item& item);

private:
  template <class T>
  bool Fits(const std::vector<T>& list);
  void AddView(const Camera& camera);
};

}  // namespace engine
