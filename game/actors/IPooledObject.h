#pragma once

namespace game {

// Implemented by components of pooled objects. The pools call OnObjectSpawn right after
// a handed-out object has been placed, rotated and activated: a recycled actor resets
// itself here, because its activation hooks do not run again when it is taken over
// while still active.
class IPooledObject {
public:
  virtual ~IPooledObject() = default;
  virtual void OnObjectSpawn() = 0;
};

}  // namespace game
