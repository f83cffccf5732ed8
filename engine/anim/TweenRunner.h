#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;

// The running tweens of a scene, in reusable slots so that a steady stream of tweens
// (a robot bobbing up and down forever) allocates nothing. Game code uses Tween.
//
// A tween eases in-out quadratically from the value it finds at its first step to its
// target, which it assigns exactly on its last step; then it calls back once. It waits
// while its object is inactive, ends silently (no callback, nothing touched) once its
// object is destroyed, and a new tween of the same property (position for Move and MoveY,
// rotation for Rotate) on the same object replaces the running one, so two never fight.
// Tweens started during a step begin at the next one.
class TweenRunner : public RefTarget {
public:
  enum class Kind : uint8_t { Move, MoveY, Rotate };
  struct Id {
    uint32_t index = 0;
    uint32_t generation = 0;
  };

  TweenRunner();

  // `target` is a world position for Move, a height in its y for MoveY and Euler angles in
  // degrees for Rotate.
  Id Start(Kind kind, SceneObject& object, const glm::vec3& target, float duration);
  void SetOnComplete(Id id, std::function<void()> callback);
  void Kill(Id id);  // ends it where it is, without its callback
  bool IsRunning(Id id) const;
  void Advance(float dt);

  size_t runningCount() const { return records_.size() - free_.size(); }
  Ref<TweenRunner> ref() const { return MakeRef(const_cast<TweenRunner*>(this)); }

private:
  struct Record {
    Ref<SceneObject> target;
    const SceneObject* key = nullptr;  // the target's address, only compared (finding a tween to replace)
    std::function<void()> onComplete;
    glm::vec3 fromPosition{0.0f};
    glm::vec3 toPosition{0.0f};  // Move: the target; MoveY: its y
    glm::quat fromRotation{1, 0, 0, 0};
    glm::quat toRotation{1, 0, 0, 0};    // exactly what lands
    glm::quat pathRotation{1, 0, 0, 0};  // toRotation or its negation: the shortest way from fromRotation
    double elapsed = 0;                  // scaled seconds stepped
    float duration = 0;                  // seconds
    uint64_t bornInPass = 0;
    uint32_t generation = 0;
    Kind kind = Kind::Move;
    bool alive = false;
    bool started = false;  // start values captured
  };

  void Free(size_t index);
  Record* Find(Id id);
  const Record* Find(Id id) const;

  std::vector<Record> records_;
  std::vector<uint32_t> free_;
  uint64_t pass_ = 0;
  bool walking_ = false;
};

}  // namespace engine
