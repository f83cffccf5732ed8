#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Rotation helpers for the left-handed world. Euler angles are degrees applied
// z first, then x, then y.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
float AngleBetween(const glm::quat& a, const glm::quat& b);  // degrees
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);

}  // namespace engine
