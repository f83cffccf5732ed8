#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Float frame times summed up land a hair short of an event time (25 x 0.02f < 0.5), so an
// event counts as passed this close to its time.
constexpr double kTimeEpsilon = 1e-6;
// Below this a looping clip would wrap thousands of times a frame.
constexpr float kMinLoopLength = 0.001f;
const std::string kNoState;
}  // namespace

Animator::Animator(AnimatorDefinition definition) {
  Log& log = Log::Current();
  states_.reserve(definition.states.size());
  for (AnimatorState& source : definition.states) {
    if (FindState(source.name) >= 0) {
      log.Error("Animator: state '" + source.name + "' is defined twice; the second is unreachable by name");
    }
    State state{std::move(source.name), source.length, source.loop, std::move(source.events)};
    if (!(state.length >= 0)) {
      log.Error("Animator: state '" + state.name + "' has a negative length; it plays as 0 s");
      state.length = 0;
    }
    if (state.loop && state.length < kMinLoopLength) {
      log.Error("Animator: state '" + state.name + "' is too short to loop; it plays once");
      state.loop = false;
    }
    for (AnimationEvent& e : state.events) e.time = e.time >= 0 ? std::min(e.time, state.length) : 0.0f;
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    states_.push_back(std::move(state));
  }

  for (AnimatorBool& b : definition.bools) {
    if (FindFlag(b.name) >= 0) {
      log.Error("Animator: flag '" + b.name + "' is declared twice; the first value holds");
      continue;
    }
    flags_.push_back({std::move(b.name), b.value});
  }

  for (const AnimatorTransition& t : definition.transitions) {
    const int from = t.from.empty() ? -1 : FindState(t.from);
    const int to = FindState(t.to);
    if ((!t.from.empty() && from < 0) || to < 0 || t.flag.empty()) {
      log.Error("Animator: transition '" + (t.from.empty() ? std::string("any") : t.from) + "' -> '" + t.to + "' on '" +
                t.flag + "' names an unknown state or no flag; it is dropped");
      continue;
    }
    int flag = FindFlag(t.flag);
    if (flag < 0) {
      flags_.push_back({t.flag, false});
      flag = static_cast<int>(flags_.size()) - 1;
    }
    transitions_.push_back({from, to, flag, t.value});
  }

  int entry = definition.entry.empty() ? 0 : FindState(definition.entry);
  if (entry < 0) {
    log.Error("Animator: entry state '" + definition.entry + "' does not exist; starting in the first state");
    entry = 0;
  }
  if (!states_.empty()) Enter(entry);
}

void Animator::SetBool(std::string_view flag, bool value) {
  const int i = FindFlag(flag);
  if (i < 0) {
    scene().log.Error(Label() + ": no bool flag '" + std::string(flag) + "'");
    return;
  }
  flags_[static_cast<size_t>(i)].value = value;
}

bool Animator::GetBool(std::string_view flag) const {
  const int i = FindFlag(flag);
  if (i < 0) {
    scene().log.Error(Label() + ": no bool flag '" + std::string(flag) + "'");
    return false;
  }
  return flags_[static_cast<size_t>(i)].value;
}

void Animator::Play(std::string_view state) {
  const int i = FindState(state);
  if (i < 0) {
    scene().log.Error(Label() + ": no state '" + std::string(state) + "' to play");
    return;
  }
  Enter(i);
}

const std::string& Animator::stateName() const {
  return current_ < 0 ? kNoState : states_[static_cast<size_t>(current_)].name;
}

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const State& s = states_[static_cast<size_t>(current_)];
  if (s.length <= 0) return 1.0f;
  // A looping clip's time stays below its length (it may sit a hair under 0 right after a wrap).
  const float t = static_cast<float>(std::max(0.0, time_) / s.length);
  return s.loop ? std::min(t, std::nextafter(1.0f, 0.0f)) : std::min(t, 1.0f);
}

void Animator::OnWake() {
  system_ = &scene().System<AnimationSystem>();
  system_->Add(*this);
}

void Animator::OnSleep() {
  ++serial_;
  if (system_) system_->Remove(*this);
}

void Animator::Enter(int state) {
  current_ = state;
  time_ = 0;
  fresh_ = true;
  ++serial_;
}

void Animator::Advance(float dt) {
  if (current_ < 0) return;
  for (const Transition& t : transitions_) {
    if (t.to == current_ || (t.from >= 0 && t.from != current_)) continue;
    if (flags_[static_cast<size_t>(t.flag)].value != t.value) continue;
    Enter(t.to);
    break;
  }

  const State& s = states_[static_cast<size_t>(current_)];
  // Events after `after` (seconds into the current loop) and up to `upTo` are due.
  const double after = fresh_ ? -std::numeric_limits<double>::infinity() : time_;
  fresh_ = false;
  double upTo = time_ + dt;
  int64_t wraps = 0;
  if (s.loop) {
    wraps = static_cast<int64_t>(std::floor((upTo + kTimeEpsilon) / s.length));
    time_ = upTo - static_cast<double>(wraps) * s.length;
  } else {
    upTo = std::min(upTo, static_cast<double>(s.length));
    time_ = upTo;
  }
  if (s.events.empty()) return;

  // The time is stored first, so a handler that reads it or restarts the state wins.
  const uint32_t serial = serial_;
  constexpr double kAll = std::numeric_limits<double>::infinity();
  if (!FireEvents(s, after, wraps > 0 ? kAll : time_, serial)) return;
  for (int64_t loop = 1; loop <= wraps; ++loop)
    if (!FireEvents(s, -kAll, loop < wraps ? kAll : time_, serial)) return;
}

// Fires the events of one pass through the clip with times in (after, upTo]; false once a
// handler has changed the state, disabled or deactivated the animator, or destroyed it.
bool Animator::FireEvents(const State& state, double after, double upTo, uint32_t serial) {
  Ref<Component> self;
  for (const AnimationEvent& e : state.events) {
    const double t = e.time - kTimeEpsilon;
    if (t <= after) continue;
    if (t > upTo) break;
    if (!e.call) continue;
    if (!self) self = ref();
    e.call();
    if (!self) return false;  // destroyed: `this` and `state` are gone
    if (serial_ != serial || !enabled) return false;
  }
  return true;
}

int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindFlag(std::string_view name) const {
  for (size_t i = 0; i < flags_.size(); ++i)
    if (flags_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string Animator::Label() const { return "Animator on '" + object().name + "'"; }

}  // namespace engine
