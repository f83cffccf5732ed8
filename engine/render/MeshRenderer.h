#pragma once
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

// Shows a mesh at its object's transform. Drawn while the object is active in the
// hierarchy and `enabled` is set.
class MeshRenderer : public Component {
public:
  MeshRenderer() = default;
  MeshRenderer(MeshPtr shownMesh, Material look) : mesh(std::move(shownMesh)), material(look) {}

  MeshPtr mesh;  // empty: nothing is drawn
  Material material;

  void OnWake() override;
  void OnSleep() override;
  ~MeshRenderer() override;

private:
  friend class RenderWorld;
  int worldIndex_ = -1;
};

}  // namespace engine
