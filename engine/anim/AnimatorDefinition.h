#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a template writes to describe an animator: plain data with visible defaults.
//
//   AnimatorDefinition robot;
//   robot.states = {{.name = "Walk", .length = 1.0f, .loop = true},
//                   {.name = "Shoot", .length = 0.8f, .loop = true, .events = {{0.4f, [e] { e->Shoot(); }}}},
//                   {.name = "Death", .length = 1.5f, .events = {{1.5f, [e] { e->Deactive(); }}}}};
//   robot.transitions = {{.to = "Death", .flag = "Death"},
//                        {.from = "Walk", .to = "Shoot", .flag = "Shoot"},
//                        {.from = "Shoot", .to = "Walk", .flag = "Shoot", .value = false}};

// A call at a given time of a state's clip (what the templates bind as animation events).
struct AnimationEvent {
  float time = 0.0f;             // seconds into the clip, kept within [0, length]
  std::function<void()> call{};  // bound by the template
};

// A named state and the clip it plays.
struct AnimatorState {
  std::string name{};
  float length = 1.0f;                   // seconds; a looping clip needs at least 1 ms
  bool loop = false;                     // a non-looping clip holds its last pose once ended
  std::vector<AnimationEvent> events{};  // any order; they fire in time order
};

// Moves to `to` while the bool flag `flag` has `value`.
struct AnimatorTransition {
  std::string from{};  // a state name; empty means from any state
  std::string to{};
  std::string flag{};  // naming a flag here declares it (starting false)
  bool value = true;
};

// A bool flag with its starting value, for flags no transition names or that start true.
struct AnimatorBool {
  std::string name{};
  bool value = false;
};

struct AnimatorDefinition {
  std::vector<AnimatorState> states{};
  std::string entry{};                            // the state it starts in; empty: the first state
  std::vector<AnimatorBool> bools{};              // extra flags; transitions declare their own
  std::vector<AnimatorTransition> transitions{};  // checked in this order, the first that holds is taken
};

}  // namespace engine
