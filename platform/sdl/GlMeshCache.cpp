/*
 * Uploads a mesh to GL buffers on its first request and hands the same copy back while the mesh
 * lives. Entries are keyed by address and hold a weak reference, so the cache keeps no mesh alive;
 * Get and Collect both test that reference to find copies whose mesh is gone. The GL context has
 * to be current for all of this, the destructor included.
 */
#include "platform/sdl/GlMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

namespace platform {

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

const GlMeshCache::Entry& GlMeshCache::Get(const engine::MeshPtr& mesh) {
  auto it = entries_.find(mesh.get());
  if (it != entries_.end()) {
    // The same address may belong to a new mesh once the old one is gone.
    if (!it->second.mesh.expired()) return it->second;
    // Upload overwrites the GL names in the entry, so the dead mesh's objects must be deleted
    // first; the map slot itself is reused.
    Free(it->second);
  } else {
    it = entries_.emplace(mesh.get(), Entry{}).first;
  }
  it->second.mesh = mesh;
  Upload(*mesh, it->second);
  return it->second;
}

void GlMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlMeshCache::Upload(const engine::Mesh& given, Entry& entry) {
  // A mesh built without a normal per position gets flat ones here.
  engine::Mesh flat;
  if (given.normals.size() != given.positions.size()) {
    // The given mesh is const, so the normals are computed on a copy.
    flat = given;
    flat.RecalculateFlatNormals();
  }
  const engine::Mesh& mesh = given.normals.size() != given.positions.size() ? flat : given;
  std::vector<float> interleaved;
  interleaved.reserve(mesh.positions.size() * 6);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    const glm::vec3 n = mesh.normals[i];
    interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &entry.vao);
  glGenBuffers(1, &entry.vertexBuffer);
  glGenBuffers(1, &entry.indexBuffer);
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  // The bound vertex array records this binding, so a later draw needs to bind only the vao.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  // Indices past the vertices would read outside the buffer: drop such triangles.
  std::vector<uint32_t> indices;
  indices.reserve(mesh.indices.size());
  // One or two leftover indices are ignored: 8 indices give two triangles.
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
    if (a < mesh.positions.size() && b < mesh.positions.size() && c < mesh.positions.size())
      indices.insert(indices.end(), {a, b, c});
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  // Counted after the filter: 9 indices with one bad triangle leave 6 to draw.
  entry.indexCount = static_cast<int>(indices.size());
  glBindVertexArray(0);
}

void GlMeshCache::Free(Entry& entry) {
  if (entry.vao) glDeleteVertexArrays(1, &entry.vao);
  if (entry.vertexBuffer) glDeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) glDeleteBuffers(1, &entry.indexBuffer);
  entry.vao = entry.vertexBuffer = entry.indexBuffer = 0;
  entry.indexCount = 0;
}

}  // namespace platform
