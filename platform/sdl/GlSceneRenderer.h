#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "platform/sdl/GlMeshCache.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/ScreenTint.h"

namespace platform {

// Draws a frame's DrawList through one of its views: opaque meshes batched by mesh and
// instanced, then transparent meshes back to front, then every particle as one instanced
// draw of additive billboards, all under the tint of the layers the UI lays over them.
// All buffers are reused, so a steady frame allocates nothing.
class GlSceneRenderer {
public:
  struct Stats {
    int drawCalls = 0;
    int meshes = 0;
    int particles = 0;
  };

  GlSceneRenderer() = default;
  ~GlSceneRenderer();
  GlSceneRenderer(const GlSceneRenderer&) = delete;
  GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

  bool Init(std::string& error);
  // Clears as the view asks and draws, every colour under `tint`. `viewport` is in pixels.
  void Draw(const engine::DrawList& list, const engine::DrawList::View& view, glm::ivec2 viewport,
            const ScreenTint& tint = {});
  // Frees the GPU copies of meshes that no longer exist; cheap enough for once a second.
  void CollectMeshes() { meshes_.Collect(); }
  const Stats& stats() const { return stats_; }

private:
  // Per-instance data, laid out as the lit shader's attributes 2 to 10 read it.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];  // rgb, alpha
    float emissive[3];
  };
  struct Item {
    const engine::MeshPtr* mesh;
    float depth;  // along the camera's forward
    Instance data;
  };
  struct ParticleInstance {
    float positionSize[4];
    float color[4];
  };

  void SetFrameUniforms(const engine::DrawList& list, const engine::DrawList::View& view,
                        const glm::mat4& viewProjection);
  void DrawItems(const std::vector<Item>& items, size_t firstInstance);
  void DrawParticles(const engine::DrawList& list, const engine::DrawList::View& view, const glm::mat4& viewProjection,
                     float keep);
  void BindInstanceAttributes(size_t firstInstance);

  GlProgram lit_;
  GlProgram particles_;
  GlMeshCache meshes_;
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned particleVao_ = 0;
  unsigned quadBuffer_ = 0;
  unsigned particleBuffer_ = 0;
  size_t particleCapacity_ = 0;
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<Instance> upload_;
  std::vector<ParticleInstance> particleUpload_;
  Stats stats_;

  struct {
    int viewProjection, lightDirection, lightColor, ambient, cameraPosition, fogColor, fog, tint;
  } litUniforms_{};
  struct {
    int viewProjection, cameraRight, cameraUp, cameraPosition, fog, keep;
  } particleUniforms_{};
};

}  // namespace platform
