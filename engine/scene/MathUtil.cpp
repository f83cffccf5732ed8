/*
 * Converts between Euler angles in degrees and quaternions, and steps rotations and points towards
 * a target by a limited amount. EulerToQuat and QuatToEuler must keep the same y * x * z order, or
 * angles would not survive the round trip.
 */
#include "engine/scene/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// fmod keeps the sign, so -30 becomes 330 and 750 becomes 30. A tiny negative angle plus 360 can
// round to exactly 360, which the last line turns into 0.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  return d >= 360.0f ? 0.0f : d;
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;  // z applied first, then x, then y
}

// x comes from asin and so lies within 90 degrees of level: (120, 0, 0) comes back as (60, 180,
// 180), the same rotation. The clamp keeps rounding from pushing asin out of its domain.
glm::vec3 QuatToEuler(const glm::quat& q) {
  // Rotation matrix of Ry * Rx * Rz; m[col][row] in GLM.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x, y, z;
  // Near vertical cos x is almost 0, so the usual atan2 arguments vanish and only y and z combined
  // can be told: (90, 30, 10) comes back as (90, 20, 0).
  if (std::abs(sinX) > 0.99999f) {  // looking straight up or down: fold z into y
    x = std::asin(sinX);
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  } else {
    x = std::asin(sinX);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Builds the axes right, up and forward as matrix columns. A near-zero forward gives the identity;
// an up parallel to forward has no usable cross product, so another axis that is not parallel
// stands in.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  const float len = glm::length(forward);
  if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
  const glm::vec3 f = forward / len;
  glm::vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// q and -q are the same rotation, hence the abs; the min keeps rounding above 1 from making acos
// return NaN.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

// With 90 degrees to go and a limit of 30, t is 1/3. Nearly equal rotations return early, which
// avoids dividing by zero.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  if (angle < 1e-4f) return to;
  const float t = std::min(1.0f, maxDegrees / angle);
  return glm::normalize(glm::slerp(from, to, t));
}

// Returns the target itself once it is within reach, so a step does not overshoot: from 0 towards
// 10 with a limit of 3 gives 3, 6, 9, then 10.
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 delta = target - current;
  const float dist = glm::length(delta);
  if (dist <= maxDistance || dist < 1e-9f) return target;
  return current + delta / dist * maxDistance;
}

}  // namespace engine
