#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class SceneObject;

// Placement of a scene object relative to its parent. The world is left-handed:
// x right, y up, z forward. World values are computed through the parent chain.
class Transform {
public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  glm::vec3 worldAngles() const;  // degrees, in [0, 360)
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 localAngles() const;
  void SetLocalAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::mat4 toWorld() const;
  glm::vec3 PointToWorld(const glm::vec3& local) const;
  glm::vec3 PointFromWorld(const glm::vec3& world) const;
  glm::vec3 DirectionToWorld(const glm::vec3& local) const;

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  SceneObject& object() const { return owner_; }
  const Transform* parent() const;

private:
  SceneObject& owner_;
};

}  // namespace engine
