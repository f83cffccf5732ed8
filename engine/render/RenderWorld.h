#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

// What there is to draw: the live cameras, lights, mesh renderers and particle systems
// of the scene, kept as flat lists so that the backend never walks the object tree.
// Components add themselves when they become live and leave when they stop. It also
// advances the particle systems with the scaled frame time.
class RenderWorld : public SceneSystem {
public:
  explicit RenderWorld(Scene& /*scene*/) {}

  void OnAnimate(float dt) override;

  // In no particular order: removal moves the last entry into the gap.
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  // In the order they became live.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }

  // The first live light, or nullptr.
  Light* light() const;
  // The live camera tagged "MainCamera", else the live camera of lowest depth, or nullptr.
  Camera* mainCamera() const;

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(ParticleSystem& system);
  void Remove(ParticleSystem& system);
  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(Light& light);
  void Remove(Light& light);

  uint32_t NextParticleSeed() { return ++particleSeeds_ * 0x9e3779b9U; }

  static RenderWorld& Current();

private:
  template <class T>
  static void AddIndexed(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveIndexed(std::vector<T*>& list, T& item);
  template <class T>
  static void AddOrdered(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveOrdered(std::vector<T*>& list, T& item);

  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<ParticleSystem*> particleSystems_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  uint32_t particleSeeds_ = 0;
};

}  // namespace engine
