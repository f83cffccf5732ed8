#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorDefinition.h"
#include "engine/scene/Component.h"

namespace engine {

class AnimationSystem;

// A state machine over bool flags, advanced by AnimationSystem with the scaled frame time
// after the per-frame calls.
//
// One advance: (1) the first transition that holds is taken, at most one, never into the
// state it is already in; (2) the state's clip time moves on by dt; (3) the events whose
// times were passed fire in time order: all of them, loop after loop when one frame covers
// several. Entering a state restarts it at time 0; its events at 0 fire in the advance that
// enters it (a transition) or the next one (Play, the entry state). A non-looping clip that
// has ended fires nothing more until it is entered again.
//
// An event handler may do anything. If it changes the state (Play), disables the animator,
// deactivates or destroys its object, the rest of this animator's events of this advance
// are dropped (not deferred) and the animator is not touched again in this advance;
// SetBool only takes effect at the next advance.
//
// A deactivated animator keeps its state, clip time and flags and goes on where it stopped
// when its object is active again; restarting is explicit, through Play.
class Animator : public Component {
public:
  explicit Animator(AnimatorDefinition definition);

  void SetBool(std::string_view flag, bool value);
  bool GetBool(std::string_view flag) const;
  // Restarts the named state from time 0, also when it is the current one.
  void Play(std::string_view state);

  // What a renderer poses from: the current state and its clip time over its length
  // (the fraction of the current loop for a looping clip, at most 1 otherwise).
  const std::string& stateName() const;
  float normalizedTime() const;

  void OnWake() override;
  void OnSleep() override;

private:
  friend class AnimationSystem;

  struct State {
    std::string name;
    float length;
    bool loop;
    std::vector<AnimationEvent> events;  // sorted by time
  };
  struct Flag {
    std::string name;
    bool value;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    int flag;
    bool value;
  };

  void Advance(float dt);
  void Enter(int state);
  bool FireEvents(const State& state, double after, double upTo, uint32_t serial);
  int FindState(std::string_view name) const;
  int FindFlag(std::string_view name) const;
  std::string Label() const;

  std::vector<State> states_;
  std::vector<Flag> flags_;
  std::vector<Transition> transitions_;
  int current_ = -1;
  double time_ = 0;      // seconds into the current loop of the current clip
  bool fresh_ = false;   // entered, its events at time 0 not fired yet
  uint32_t serial_ = 0;  // bumped on every state entry and deactivation, so event firing can tell
  AnimationSystem* system_ = nullptr;
  int systemIndex_ = -1;
};

}  // namespace engine
