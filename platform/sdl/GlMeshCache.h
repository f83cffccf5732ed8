#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace platform {

// The GPU copy of each mesh in use: a vertex array with interleaved positions and
// normals (attributes 0 and 1) and an index buffer. A copy lives while its mesh does;
// Collect frees the copies of meshes that are gone.
class GlMeshCache {
public:
  struct Entry {
    std::weak_ptr<const engine::Mesh> mesh;
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
  };

  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const Entry& Get(const engine::MeshPtr& mesh);
  void Collect();
  size_t size() const { return entries_.size(); }

private:
  static void Upload(const engine::Mesh& mesh, Entry& entry);
  static void Free(Entry& entry);

  std::unordered_map<const engine::Mesh*, Entry> entries_;
};

}  // namespace platform
