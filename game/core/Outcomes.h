#pragma once
#include <vector>

#include "engine/scene/Scene.h"
#include "game/core/Outcome.h"

namespace game {

// The frame's outcomes, a flat list the actors push to and the effects read. Reading
// happens twice a frame and each outcome is read once: right after the physics steps
// (what the contacts did, before Start and Update, so new effects play from this frame
// on, as a direct call from the contact would have), and before the frame is drawn
// (what updates, tasks and animation events did since). So nothing a player sees or
// hears waits for the next frame, and nothing that changes game state waits on it.
class Outcomes : public engine::SceneSystem {
public:
  static constexpr size_t RESERVED = 256;  // outcomes a frame holds before the list grows

  explicit Outcomes(engine::Scene& scene);

  void Push(const Outcome& outcome) { pending_.push_back(outcome); }
  void Push(Outcome::Kind kind, glm::vec3 at = glm::vec3(0.0f), int32_t combo = 0, bool blast = false) {
    pending_.push_back(Outcome{kind, at, combo, blast});
  }
  std::span<const Outcome> pending() const { return pending_; }

  // Readers are told in the order they were added; they add themselves in OnFirstWake and
  // leave in OnDestroy, so a manager shows outcomes whether or not its object is active
  // (the deflect flash switches itself on). One added or removed while the list is read
  // takes part from the next reading on.
  void AddReader(OutcomeReader& reader);
  void RemoveReader(OutcomeReader& reader);

  // Hands what was pushed since the last reading to every reader, then forgets it.
  // Outcomes pushed by a reader wait for the next reading.
  void Deliver();

  void OnStepsDone() override { Deliver(); }
  void OnBeforeRender() override { Deliver(); }

private:
  std::vector<Outcome> pending_;
  std::vector<Outcome> reading_;
  std::vector<OutcomeReader*> readers_;
  std::vector<OutcomeReader*> readersNow_;
};

}  // namespace game
