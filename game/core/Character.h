#pragma once

namespace game {

// What the flow of play asks of the running character: the actor implements it, so the
// controller drives it from the ground floor.
class Character {
public:
  virtual bool BarrierUp() const = 0;
  virtual void CallMeshPlayer() = 0;  // the body shown again
  virtual bool CallBarrier() = 0;     // raises the barrier; false while the last one still closes
  virtual void StopCallDead() = 0;    // the death sequence cut short by a revive

protected:
  ~Character() = default;
};

// The character of a world that has none yet (still loading, or built without one):
// every call does nothing.
class NoCharacter final : public Character {
public:
  bool BarrierUp() const override { return false; }
  void CallMeshPlayer() override {}
  bool CallBarrier() override { return false; }
  void StopCallDead() override {}
};

}  // namespace game
