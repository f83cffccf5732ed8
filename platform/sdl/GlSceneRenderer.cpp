/*
 * Turns one view of a draw list into GL draws, with a lit program for meshes and an additive one
 * for particles. Init must succeed first, as it builds the programs, the buffers and the particle
 * vertex array. Draw then clears, sorts the items into opaque and transparent, uploads both groups
 * into one instance buffer and draws them from it, particles last. That order carries the GL state
 * along: each pass relies on the blending, depth and culling settings left by the one before.
 */
#include "platform/sdl/GlSceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/ParticleGlow.h"

namespace platform {

namespace {

// Flat colour from per-face normals, one directional light plus ambient, emissive on top,
// then distance fog towards the sky, then the tint of the UI's layers over it. The game's
// meshes have one normal per face (the mesh cache gives flat ones to a mesh without), so
// a face's light is the same at each of its pixels: it is worked out per vertex and
// handed on flat, and a pixel only pays for its fog. GLSL that ES 3.00 accepts as well.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec3 aEmissive;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vWorld;
flat out vec4 vColor;
void main() {
  vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vColor = vec4(aColor.rgb * (uAmbient + uLightColor * diffuse) + aEmissive, aColor.a);
  gl_Position = uViewProjection * world;
}
)";

// Fog is mixed in before the tint, so the UI's layers darken or colour the fog as well. Alpha
// passes through untinted, for the blending of transparent meshes.
constexpr const char* kLitFragment = R"(
in vec3 vWorld;
flat in vec4 vColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;   // start, 1 / (end - start); 0 turns fog off
uniform vec4 uTint;  // ScreenTint: rgb * w + xyz
layout(location = 0) out vec4 fragColor;
void main() {
  float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  // Clamped as the picture would clamp it before the layers blend over it.
  fragColor = vec4(clamp(mix(vColor.rgb, uFogColor, fog), 0.0, 1.0) * uTint.w + uTint.xyz, vColor.a);
}
)";

// Camera-facing squares with a soft round glow, added onto what is there (ParticleGlow). Each comes with its colour
// already scaled by its alpha and, in w, the share of its square the glow shows in, to which it is shrunk. A tint over
// the screen only scales added light: what the tint adds is there once already.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform vec3 uCameraPosition;
uniform vec2 uFog;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
  float fog = clamp((distance(world, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  vCorner = aCorner * 2.0 * aColor.w;  // the square is drawn shrunk to its visible share
  vColor = vec4(aColor.rgb * (1.0 - fog), 1.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Brightness falls with the square of the distance left to the rim: at the centre glow is 1 and
// the factor 1.6, capped at 1 per channel; halfway out glow is 0.5 and the factor 0.4.
constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
uniform float uKeep;  // ScreenTint's
layout(location = 0) out vec4 fragColor;
void main() {
  float glow = clamp(1.0 - length(vCorner), 0.0, 1.0);
  fragColor = vec4(min(vColor.rgb * (glow * glow * 1.6), 1.0) * uKeep, 1.0);  // ParticleGlow::kPeak
}
)";

// glm stores matrices column by column, the order in which the instance attributes hand them to
// the shader.
void Copy(float* out, const glm::mat4& m) { std::memcpy(out, glm::value_ptr(m), 16 * sizeof(float)); }
void Copy(float* out, const glm::mat3& m) { std::memcpy(out, glm::value_ptr(m), 9 * sizeof(float)); }

// Grows a stream buffer to at least `bytes`, orphaning the old storage.
void EnsureCapacity(unsigned buffer, size_t& capacity, size_t bytes) {
  // The buffer never shrinks and at least doubles when it grows: with 1000 bytes, a need of 1200
  // gives 2000 and a need of 5000 gives 5000. Growing drops the old contents, so callers upload
  // everything again afterwards.
  if (bytes <= capacity) return;
  capacity = std::max(bytes, capacity * 2);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
}

}  // namespace

// The GL context must still be current here. Names still 0 were never generated, as when Init
// failed or was not called.
GlSceneRenderer::~GlSceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (quadBuffer_) glDeleteBuffers(1, &quadBuffer_);
  if (particleBuffer_) glDeleteBuffers(1, &particleBuffer_);
  if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
}

bool GlSceneRenderer::Init(std::string& error) {
  if (!lit_.Build("lit", kLitVertex, kLitFragment, error)) return false;
  if (!particles_.Build("particles", kParticleVertex, kParticleFragment, error)) return false;
  // Filled by position, so the order must match the struct's fields in the header; two swapped
  // lines would still compile and send values to the wrong uniforms.
  litUniforms_ = {lit_.Uniform("uViewProjection"),
                  lit_.Uniform("uLightDirection"),
                  lit_.Uniform("uLightColor"),
                  lit_.Uniform("uAmbient"),
                  lit_.Uniform("uCameraPosition"),
                  lit_.Uniform("uFogColor"),
                  lit_.Uniform("uFog"),
                  lit_.Uniform("uTint")};
  particleUniforms_ = {
      particles_.Uniform("uViewProjection"), particles_.Uniform("uCameraRight"), particles_.Uniform("uCameraUp"),
      particles_.Uniform("uCameraPosition"), particles_.Uniform("uFog"),         particles_.Uniform("uKeep")};

  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &particleBuffer_);
  glGenBuffers(1, &quadBuffer_);
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  // Corners lie half a unit from the centre, so a particle's size is the full width of its square.
  // Their order suits a four-vertex triangle strip.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // An attribute pointer remembers the buffer bound when it is set, hence the second bind before
  // the loop. Later growth replaces the storage under the same buffer name, so this vertex array
  // stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  for (int i = 0; i < 2; ++i) {
    glEnableVertexAttribArray(1 + i);
    glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<void*>(i * 4 * sizeof(float)));
    // Steps once per instance, so all four corners of a square read the same particle.
    glVertexAttribDivisor(1 + i, 1);
  }
  glBindVertexArray(0);
  return true;
}

void GlSceneRenderer::Draw(const engine::DrawList& list, const engine::DrawList::View& view, glm::ivec2 viewport,
                           const ScreenTint& tint) {
  // Counts cover this one call; a caller drawing several views has to add them up itself.
  stats_ = {};
  glViewport(0, 0, viewport.x, viewport.y);
  // glClear leaves the depth buffer alone while depth writes are off, so they are turned on before
  // any clear.
  glDepthMask(GL_TRUE);
  switch (view.clear) {
    case engine::Camera::Clear::Color: {
      // A clear runs no shader, so the tint that the meshes get in theirs is applied to the colour
      // here.
      const glm::vec3 sky = tint.Apply(view.clearColor);
      glClearColor(sky.x, sky.y, sky.z, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case engine::Camera::Clear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case engine::Camera::Clear::Nothing:
      break;
  }
  // A viewport of zero height falls back to a square aspect instead of dividing by zero.
  const float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 1.0f;
  const glm::mat4 viewProjection = view.ProjectionMatrix(aspect) * view.view;

  // Sorted and uploaded anew for each view, since the depths depend on its camera; clearing keeps
  // the vectors' memory.
  opaque_.clear();
  transparent_.clear();
  for (const engine::DrawList::Item& source : list.items) {
    Item item;
    // Points into the list, which must therefore stay unchanged until DrawItems has run.
    item.mesh = &source.mesh;
    const glm::mat4& model = source.model;
    // Signed distance of the model's origin along the view direction: with the camera at z = -5
    // looking along +z, an origin at z = 10 gets 15. Only the origin counts, not the mesh's
    // extent.
    item.depth = glm::dot(glm::vec3(model[3]) - view.position, view.forward);
    Copy(item.data.model, model);
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling:
    // stretching x by 2 halves a normal's x. The vertex shader normalizes the result.
    Copy(item.data.normal, glm::transpose(glm::inverse(glm::mat3(model))));
    const engine::Material& m = source.material;
    const float alpha = std::clamp(m.alpha, 0.0f, 1.0f);
    std::memcpy(item.data.color, &m.color, 3 * sizeof(float));
    item.data.color[3] = alpha;
    std::memcpy(item.data.emissive, &m.emissive, 3 * sizeof(float));
    // Invisible items cost no upload or draw. After the clamp, an alpha of 1.5 counts as opaque,
    // while 0.99 is sorted and blended.
    if (alpha <= 0.0f) continue;
    (alpha < 1.0f ? transparent_ : opaque_).push_back(item);
  }
  // Opaque by mesh, so each mesh is one instanced draw; transparent far to near.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    // Near to far within a mesh, so the depth test rejects hidden pixels before shading.
    return a.mesh->get() != b.mesh->get() ? a.mesh->get() < b.mesh->get() : a.depth < b.depth;
  });
  // Blending depends on order, so depth alone decides here; equal meshes share a draw only where
  // they end up side by side.
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

  upload_.clear();
  // Opaque items first, then transparent ones, each in sorted order: DrawItems finds an item's
  // data by its position, the transparent ones starting at opaque_.size().
  for (const Item& item : opaque_) upload_.push_back(item.data);
  for (const Item& item : transparent_) upload_.push_back(item.data);
  if (!upload_.empty()) {
    EnsureCapacity(instanceBuffer_, instanceCapacity_, upload_.size() * sizeof(Instance));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data());
  }

  // glUniform calls write to the program in use, so this precedes SetFrameUniforms and the tint.
  lit_.Use();
  SetFrameUniforms(list, view, viewProjection);
  glUniform4f(litUniforms_.tint, tint.add.x, tint.add.y, tint.add.z, tint.keep);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed world)
  glDisable(GL_BLEND);
  DrawItems(opaque_, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent meshes and particles are still tested against the opaque depth but write none, so
  // they cannot cut away what is drawn after them.
  glDepthMask(GL_FALSE);
  DrawItems(transparent_, opaque_.size());
  DrawParticles(list, view, viewProjection, tint.keep);
  // Depth writes and culling are put back so that this pass's settings do not leak into later
  // drawing.
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void GlSceneRenderer::SetFrameUniforms(const engine::DrawList& list, const engine::DrawList::View& view,
                                       const glm::mat4& viewProjection) {
  glUniformMatrix4fv(litUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  const engine::DrawList::Lighting& light = list.light;  // unlit: the base colour as it is
  glUniform3f(litUniforms_.lightDirection, light.direction.x, light.direction.y, light.direction.z);
  glUniform3f(litUniforms_.lightColor, light.color.x, light.color.y, light.color.z);
  glUniform3f(litUniforms_.ambient, light.ambient.x, light.ambient.y, light.ambient.z);
  const glm::vec3 eye = view.position;
  glUniform3f(litUniforms_.cameraPosition, eye.x, eye.y, eye.z);
  // Sent without the tint, because the fragment shader tints after mixing in the fog.
  glUniform3f(litUniforms_.fogColor, view.clearColor.x, view.clearColor.y, view.clearColor.z);
  const float span = view.fogEnd - view.fogStart;
  // Fog from 20 to 70 sends 1/50 = 0.02, so a point 45 away gets (45 - 20) * 0.02 = 0.5. A span of
  // 0.001 or less sends 0, which turns fog off and avoids dividing by zero.
  glUniform2f(litUniforms_.fog, view.fogStart, view.fog && span > 1e-3f ? 1.0f / span : 0.0f);
}

// Aims the bound vertex array's instance attributes at a given instance, since the draw call used
// takes no first instance. The mesh's vertex array must be bound before, as it records these
// pointers. An Instance is 32 floats, 128 bytes, so instance 3 starts at byte 384.
void GlSceneRenderer::BindInstanceAttributes(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t base = firstInstance * sizeof(Instance);
  auto attribute = [&](GLuint location, GLint size, size_t floatOffset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + floatOffset * sizeof(float)));
    glVertexAttribDivisor(location, 1);
  };
  // A matrix takes one location per column. Offsets count floats and follow the Instance struct:
  // model at 0, normal matrix at 16, colour at 25, emissive at 29; a change there must be repeated
  // here and in the shader's locations.
  for (GLuint c = 0; c < 4; ++c) attribute(2 + c, 4, c * 4);
  for (GLuint c = 0; c < 3; ++c) attribute(6 + c, 3, 16 + c * 3);
  attribute(9, 4, 25);
  attribute(10, 3, 29);
}

void GlSceneRenderer::DrawItems(const std::vector<Item>& items, size_t firstInstance) {
  for (size_t begin = 0; begin < items.size();) {
    // Takes in the run of neighbours with the same mesh: A A B becomes two draws, of 2 and 1
    // instances. If firstInstance is 5, they read from instances 5 and 7.
    size_t end = begin + 1;
    while (end < items.size() && items[end].mesh->get() == items[begin].mesh->get()) ++end;
    const GlMeshCache::Entry& gpu = meshes_.Get(*items[begin].mesh);
    glBindVertexArray(gpu.vao);
    BindInstanceAttributes(firstInstance + begin);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
    ++stats_.drawCalls;
    stats_.meshes += static_cast<int>(end - begin);
    begin = end;
  }
}

void GlSceneRenderer::DrawParticles(const engine::DrawList& list, const engine::DrawList::View& view,
                                    const glm::mat4& viewProjection, float keep) {
  // Expects Draw's state: depth test and blending on, depth writes off. The particles need no
  // sorting, because adding light gives the same sum in any order.
  particleUpload_.clear();
  // A glow fades to nothing before its square's edge, the fainter the sooner: drawn only
  // as large as it shows, and not at all once it is too faint to change a pixel.
  for (const engine::DrawList::Particle& p : list.particles) {
    const float share = engine::ParticleGlow::VisibleShare(p.color);
    if (share <= 0.0f) continue;
    // Alpha is multiplied in here because the blend function ignores it. Size 2 with share 0.5
    // makes a square 1 wide, and the share goes along in w so the shader shows just the middle of
    // the glow instead of squeezing it.
    particleUpload_.push_back({{p.position.x, p.position.y, p.position.z, p.size * share},
                               {p.color.x * p.color.w, p.color.y * p.color.w, p.color.z * p.color.w, share}});
  }
  stats_.particles = static_cast<int>(particleUpload_.size());
  if (particleUpload_.empty()) return;
  EnsureCapacity(particleBuffer_, particleCapacity_, particleUpload_.size() * sizeof(ParticleInstance));
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleUpload_.size() * sizeof(ParticleInstance)),
                  particleUpload_.data());

  particles_.Use();
  const glm::vec3 right = view.right, up = view.up, eye = view.position;
  glUniformMatrix4fv(particleUniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3f(particleUniforms_.cameraRight, right.x, right.y, right.z);
  glUniform3f(particleUniforms_.cameraUp, up.x, up.y, up.z);
  glUniform3f(particleUniforms_.cameraPosition, eye.x, eye.y, eye.z);
  const float span = view.fogEnd - view.fogStart;
  glUniform2f(particleUniforms_.fog, view.fogStart, view.fog && span > 1e-3f ? 1.0f / span : 0.0f);
  glUniform1f(particleUniforms_.keep, keep);
  // The strip starts anticlockwise on screen when the camera's right and up are the screen's,
  // while clockwise counts as front, so culling would drop the squares.
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_ONE, GL_ONE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleUpload_.size()));
  ++stats_.drawCalls;
}

}  // namespace platform
