#include "engine/render/ScreenCoverage.h"

#include <array>
#include <cmath>
#include <glm/mat4x4.hpp>

#include "engine/render/ParticleGlow.h"

namespace engine {

namespace {

// A triangle or quad clipped by up to five planes has at most 4 + 5 corners.
struct Polygon {
  std::array<glm::vec4, 12> corners;
  int count = 0;
};

// Keeps the part of `in` where `distance` is not negative (Sutherland-Hodgman).
template <class Distance>
Polygon Clip(const Polygon& in, Distance distance) {
  Polygon out;
  for (int i = 0; i < in.count; ++i) {
    const glm::vec4& a = in.corners[static_cast<size_t>(i)];
    const glm::vec4& b = in.corners[static_cast<size_t>((i + 1) % in.count)];
    const float da = distance(a), db = distance(b);
    if (da >= 0) out.corners[static_cast<size_t>(out.count++)] = a;
    if ((da >= 0) != (db >= 0)) out.corners[static_cast<size_t>(out.count++)] = a + (b - a) * (da / (da - db));
  }
  return out;
}

// Signed area in normalised device units (counter-clockwise positive) of the part of a
// clip-space polygon in front of the near plane and inside the viewport.
double VisibleArea(Polygon p) {
  p = Clip(p, [](const glm::vec4& v) { return v.z + v.w; });  // the near plane
  if (p.count < 3) return 0;
  for (int i = 0; i < p.count; ++i) {
    glm::vec4& v = p.corners[static_cast<size_t>(i)];
    v = glm::vec4(v.x / v.w, v.y / v.w, 0, 1);
  }
  p = Clip(p, [](const glm::vec4& v) { return 1 - v.x; });
  p = Clip(p, [](const glm::vec4& v) { return v.x + 1; });
  p = Clip(p, [](const glm::vec4& v) { return 1 - v.y; });
  p = Clip(p, [](const glm::vec4& v) { return v.y + 1; });
  double twice = 0;
  for (int i = 0; i < p.count; ++i) {
    const glm::vec4& a = p.corners[static_cast<size_t>(i)];
    const glm::vec4& b = p.corners[static_cast<size_t>((i + 1) % p.count)];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return twice * 0.5;
}

glm::mat4 ViewProjection(const DrawList::View& view, glm::ivec2 viewport) {
  const float aspect = viewport.y > 0 ? static_cast<float>(viewport.x) / static_cast<float>(viewport.y) : 1.0f;
  return view.ProjectionMatrix(aspect) * view.view;
}

// Normalised device area (2 x 2) to pixels.
double PixelsPerUnitArea(glm::ivec2 viewport) { return viewport.x * 0.5 * viewport.y * 0.5; }

}  // namespace

double ScreenCoverage::Meshes(const DrawList& list, const DrawList::View& view, glm::ivec2 viewport) {
  const glm::mat4 viewProjection = ViewProjection(view, viewport);
  double area = 0;
  for (const DrawList::Item& item : list.items) {
    if (!item.mesh || !(item.material.alpha > 0.0f)) continue;  // the renderer skips these too
    const glm::mat4 toClip = viewProjection * item.model;
    const Mesh& mesh = *item.mesh;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      Polygon p;
      p.count = 3;
      for (size_t k = 0; k < 3; ++k) p.corners[k] = toClip * glm::vec4(mesh.positions[mesh.indices[t + k]], 1.0f);
      // Clockwise on screen is the front face; the others are culled before any pixel.
      const double signedArea = VisibleArea(p);
      if (signedArea < 0) area -= signedArea;
    }
  }
  return area * PixelsPerUnitArea(viewport);
}

double ScreenCoverage::Particles(const DrawList& list, const DrawList::View& view, glm::ivec2 viewport) {
  const glm::mat4 viewProjection = ViewProjection(view, viewport);
  double area = 0;
  for (const DrawList::Particle& particle : list.particles) {
    const float half = particle.size * 0.5f * ParticleGlow::VisibleShare(particle.color);  // as drawn
    if (half <= 0.0f) continue;
    const glm::vec3 right = view.right * half, up = view.up * half;
    Polygon p;
    p.count = 4;
    p.corners[0] = viewProjection * glm::vec4(particle.position - right - up, 1.0f);
    p.corners[1] = viewProjection * glm::vec4(particle.position + right - up, 1.0f);
    p.corners[2] = viewProjection * glm::vec4(particle.position + right + up, 1.0f);
    p.corners[3] = viewProjection * glm::vec4(particle.position - right + up, 1.0f);
    area += std::abs(VisibleArea(p));
  }
  return area * PixelsPerUnitArea(viewport);
}

}  // namespace engine
