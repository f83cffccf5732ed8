// Judges the engine's contacts on the physics workload transition by transition. N spinning
// unit boxes drift down a 420-unit track and wrap round, every box a trigger. A reference in
// double precision decides each pair's contact at each physics step, the engine runs the same
// boxes, and the two lists of transitions (step, pair, enter or exit) are compared. For each
// transition on which they differ it prints the reference's separation of the pair at the
// step where the two disagree: within float spacing at z = 420 rounding decides, further out
// the engine is wrong.
//
//   bench_referee [--boxes N] [--exact] [--same-counts] [--list]
//
// Exit status 1 when a difference is further from touching than that or a transition
// reached only one of its two boxes; with --exact on any difference at all, with
// --same-counts when the engine's enters or exits differ from the reference's. --list
// prints every difference, not only the first.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>
#include <iterator>
#include <numbers>
#include <string_view>
#include <tuple>
#include <vector>

#include "bench/physics/Workload.h"
#include "engine/physics/BoxBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;

namespace {

using workload::Advance;
using workload::Box;
using workload::DrawBoxes;
using workload::kMeasuredFrames;
using workload::kNearTouching;
using workload::kWarmUpFrames;

constexpr float FRAME = workload::kFrame;  // seconds, as handed to the frame loop
constexpr double HALF = 0.5;               // every box's half extent, world units

// Calls atStep(step, boxes, moved) at every physics step of the run, with the boxes where the
// engine's step finds them: the frame loop steps before the frame's updates move anything,
// so only a frame's first step finds them moved.
template <class AtStep>
void WalkSteps(int count, AtStep atStep) {
  std::vector<Box> boxes = DrawBoxes(count);
  Time time;
  int64_t step = 0;
  for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
    const int steps = time.BeginFrame(FRAME);
    for (int k = 0; k < steps; ++k) atStep(++step, static_cast<const std::vector<Box>&>(boxes), k == 0);
    for (Box& b : boxes) Advance(b);
  }
}

// The first step of the measured frames.
int64_t FirstMeasuredStep() {
  Time time;
  int64_t steps = 0;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) steps += time.BeginFrame(FRAME);
  return steps + 1;
}

// ---- The reference ----

// A box turned by `angle` about +y: its x axis goes to (cos, 0, -sin), its z axis to (sin, 0, cos).
struct Axes {
  double ux, uz;  // x axis
  double vx, vz;  // z axis
};
Axes AxesOf(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  return {c, -s, s, c};
}

// Two of the boxes side by side: the same height and size, turned about y only, so the
// separating axes are each box's x and z axes. `dx, dz` is b's centre less a's; `mx, mz` how
// far that offset moved in the step (zero for a pair tested where it stands).
struct Pairing {
  Axes a, b;
  double dx, dz;
  double mx = 0.0, mz = 0.0;

  // The greatest gap along the four axes at the end of the step: negative when they overlap.
  double Separation() const {
    double most = -1e300;
    for (int k = 0; k < 4; ++k) {
      const Axis axis = AxisAt(k);
      most = std::max(most, std::abs(dx * axis.nx + dz * axis.nz) - axis.reach);
    }
    return most;
  }

  // Whether they touch at some moment of the step, the offset moving in a straight line
  // and both keeping their end orientation (turns this small are not followed).
  bool MeetAlongStep() const {
    double lo = 0.0;
    double hi = 1.0;
    for (int k = 0; k < 4; ++k) {
      const Axis axis = AxisAt(k);
      const double end = dx * axis.nx + dz * axis.nz;
      const double travel = mx * axis.nx + mz * axis.nz;
      const double start = end - travel;
      if (travel == 0.0) {
        if (std::abs(end) > axis.reach) return false;
        continue;
      }
      double enter = (-axis.reach - start) / travel;
      double leave = (axis.reach - start) / travel;
      if (enter > leave) std::swap(enter, leave);
      lo = std::max(lo, enter);
      hi = std::min(hi, leave);
      if (lo > hi) return false;
    }
    return true;
  }

private:
  struct Axis {
    double nx, nz;
    double reach;  // both boxes' radii along it
  };
  Axis AxisAt(int k) const {
    const Axes& own = k < 2 ? a : b;
    const Axes& other = k < 2 ? b : a;
    const double nx = k % 2 == 0 ? own.ux : own.vx;
    const double nz = k % 2 == 0 ? own.uz : own.vz;
    const double otherRadius =
        HALF * (std::abs(nx * other.ux + nz * other.uz) + std::abs(nx * other.vx + nz * other.vz));
    return {nx, nz, HALF + otherRadius};
  }
};

// The same pair as handed to the engine: centres and angles rounded to float.
double RoundedSeparationOf(const Box& a, const Box& b) {
  auto rounded = [](const Box& box) {
    return Box{nullptr, static_cast<float>(box.x), static_cast<float>(box.z), static_cast<float>(box.angle), box.spin};
  };
  return workload::Separation(rounded(a), rounded(b));
}

struct Transition {
  int64_t step;
  uint32_t a, b;  // box indices, lower first
  bool enter;

  auto Key() const { return std::tuple(step, a, b, enter); }
  bool operator<(const Transition& o) const { return Key() < o.Key(); }
  bool operator==(const Transition& o) const { return Key() == o.Key(); }
};

uint64_t PairKey(uint32_t a, uint32_t b) { return (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b); }

// The engine's rules, in double precision: a box that moved at most `sweepReach` since the
// last step is swept along its path against a pair that was not touching yet; a box that
// jumped further (wrapped round), or is new, counts only where it stands.
class Reference {
public:
  Reference(double sweepReach, double turnTolerance) : sweepReach_(sweepReach), turnTolerance_(turnTolerance) {}

  // Every transition of the run, from its first step on, in order.
  std::vector<Transition> Run(int count) {
    std::vector<Transition> out;
    WalkSteps(count, [&](int64_t step, const std::vector<Box>& boxes, bool) {
      Step(boxes);
      auto was = touching_[1].begin();
      for (const uint64_t key : touching_[0]) {  // the merge of this step's pairs with the last's
        while (was != touching_[1].end() && *was < key) Add(out, step, *was++, false);
        if (was != touching_[1].end() && *was == key) {
          ++was;
        } else {
          Add(out, step, key, true);
        }
      }
      while (was != touching_[1].end()) Add(out, step, *was++, false);
    });
    return out;
  }

  double largestTurnReach = 0.0;  // how far any box's turn between steps moved a point of it

private:
  struct Extent {
    double minZ, maxZ, minX, maxX;
    uint32_t box;
  };

  static void Add(std::vector<Transition>& out, int64_t step, uint64_t key, bool enter) {
    out.push_back({step, static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key), enter});
  }

  void Step(const std::vector<Box>& boxes) {
    const bool first = last_.empty();
    std::swap(touching_[0], touching_[1]);
    touching_[0].clear();
    motion_.assign(boxes.size() * 2, 0.0);
    placed_.assign(boxes.size(), first);
    axes_.resize(boxes.size());
    extents_.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i) {
      const Box& box = boxes[i];
      axes_[i] = AxesOf(box.angle);
      double mx = 0.0;
      double mz = 0.0;
      if (!first) {
        mx = box.x - last_[i].x;
        mz = box.z - last_[i].z;
        if (mx * mx + mz * mz > sweepReach_ * sweepReach_) {
          mx = mz = 0.0;
          placed_[i] = true;
        } else {
          // 2 sqrt(2) sin(turn / 2) is the change of the box's axes, |(0.5, 0.5, 0.5)| its reach.
          const double reach = 2.0 * std::numbers::sqrt2 * std::abs(std::sin(0.5 * (box.angle - last_[i].angle))) *
                               std::sqrt(3.0) * HALF;
          largestTurnReach = std::max(largestTurnReach, reach);
        }
      }
      motion_[2 * i] = mx;
      motion_[2 * i + 1] = mz;
      const double r = HALF * (std::abs(axes_[i].ux) + std::abs(axes_[i].uz)) + 1e-9;
      extents_.push_back({std::min(box.z, box.z - mz) - r, std::max(box.z, box.z - mz) + r,
                          std::min(box.x, box.x - mx) - r, std::max(box.x, box.x - mx) + r, i});
    }
    std::sort(extents_.begin(), extents_.end(), [](const Extent& p, const Extent& q) { return p.minZ < q.minZ; });
    for (size_t i = 0; i < extents_.size(); ++i) {
      const Extent& ea = extents_[i];
      for (size_t j = i + 1; j < extents_.size() && extents_[j].minZ <= ea.maxZ; ++j) {
        const Extent& eb = extents_[j];
        if (eb.minX > ea.maxX || ea.minX > eb.maxX) continue;
        const uint32_t ia = ea.box;
        const uint32_t ib = eb.box;
        Pairing pair{axes_[ia], axes_[ib], boxes[ib].x - boxes[ia].x, boxes[ib].z - boxes[ia].z};
        const uint64_t key = PairKey(ia, ib);
        bool touching = pair.Separation() <= 0.0;
        // A placed box was never on the way to where it stands.
        if (!placed_[ia] && !placed_[ib]) {
          pair.mx = motion_[2 * ib] - motion_[2 * ia];
          pair.mz = motion_[2 * ib + 1] - motion_[2 * ia + 1];
        }
        const bool moved = pair.mx != 0.0 || pair.mz != 0.0;
        if (!touching && moved && !std::binary_search(touching_[1].begin(), touching_[1].end(), key))
          touching = pair.MeetAlongStep();
        if (touching) touching_[0].push_back(key);
      }
    }
    std::sort(touching_[0].begin(), touching_[0].end());
    last_ = boxes;
    if (largestTurnReach > turnTolerance_) {
      std::fprintf(
          stderr,
          "bench_referee: a turn of %.4g units is past the engine's %.4g, which it follows: the reference does not\n",
          largestTurnReach, turnTolerance_);
      std::exit(1);
    }
  }

  double sweepReach_;
  double turnTolerance_;
  std::vector<Box> last_;       // as of the last step
  std::vector<double> motion_;  // x and z travel of each box since the last step
  std::vector<bool> placed_;    // new or jumped this step: no path
  std::vector<Axes> axes_;
  std::vector<Extent> extents_;
  std::vector<uint64_t> touching_[2];  // this step's pairs and the last step's, sorted
};

// ---- The engine ----

// Hears every contact transition of its box and notes it with the step it came in.
class Recorder : public Component {
public:
  struct Heard {
    int64_t step;
    uint32_t own, other;
    bool enter;
  };
  void OnContactEnter(SceneObject& other) override { Note(other, true); }
  void OnContactExit(SceneObject& other) override { Note(other, false); }

  uint32_t index = 0;
  std::vector<Heard>* heard = nullptr;

private:
  void Note(SceneObject& other, bool enter) {
    heard->push_back({scene().time.physicsStepCount, index, other.Find<Recorder>()->index, enter});
  }
};

struct EngineRun {
  std::vector<Recorder::Heard> heard;  // in the order delivered
  double sweepReach = 0.0;
  double turnTolerance = 0.0;
};

EngineRun RunEngine(int count) {
  workload::DriftingBoxes boxes(count, false);
  EngineRun run;
  for (uint32_t i = 0; i < static_cast<uint32_t>(count); ++i) {
    Recorder* recorder = boxes.box(i).Add<Recorder>();
    recorder->index = i;
    recorder->heard = &run.heard;
  }
  const PhysicsWorld& world = boxes.world();
  run.sweepReach = world.maxSweepDistance;
  run.turnTolerance = world.turnTolerance;
  for (int i = 0; i < kWarmUpFrames + kMeasuredFrames; ++i) boxes.Frame();
  return run;
}

// ---- The comparison ----

// A run's contact history, from its transitions since the first step (when nothing touched).
class History {
public:
  explicit History(const std::vector<Transition>& transitions) : byPair_(transitions) {
    std::sort(byPair_.begin(), byPair_.end(), [](const Transition& p, const Transition& q) {
      return std::tuple(p.a, p.b, p.step) < std::tuple(q.a, q.b, q.step);
    });
  }
  bool TouchingAt(uint32_t a, uint32_t b, int64_t step) const {
    const auto after =
        std::upper_bound(byPair_.begin(), byPair_.end(), std::tuple(a, b, step),
                         [](const auto& key, const Transition& t) { return key < std::tuple(t.a, t.b, t.step); });
    if (after == byPair_.begin()) return false;
    const Transition& last = *(after - 1);
    return last.a == a && last.b == b && last.enter;
  }

private:
  std::vector<Transition> byPair_;
};

struct Difference {
  Transition t;
  bool engineOnly;
  // The step at which the two disagree on whether the pair touches: the transition's own,
  // or the one before when the other side changed a step early or late.
  int64_t apart = 0;
  double separation = 0.0;         // the reference's, at `apart`
  double roundedSeparation = 0.0;  // the same, of the float placements the engine was given
  bool still = false;              // at a step that found nothing moved since the last
};

// How the differences fall by pair: a transition a step or a frame early or late on one
// side leaves the counts alone; a contact or a gap that only one side saw changes them.
void PrintByPair(std::vector<Difference> differences) {
  std::sort(differences.begin(), differences.end(), [](const Difference& p, const Difference& q) {
    return std::tuple(p.t.a, p.t.b, p.t.step) < std::tuple(q.t.a, q.t.b, q.t.step);
  });
  int shifted = 0;
  int engineMore = 0;
  int engineFewer = 0;
  for (size_t i = 0; i < differences.size();) {
    int enters = 0;  // the engine's less the reference's
    int exits = 0;
    size_t j = i;
    for (;
         j < differences.size() && differences[j].t.a == differences[i].t.a && differences[j].t.b == differences[i].t.b;
         ++j)
      (differences[j].t.enter ? enters : exits) += differences[j].engineOnly ? 1 : -1;
    if (enters == 0 && exits == 0) {
      ++shifted;
    } else if (enters + exits > 0) {
      ++engineMore;
    } else {
      ++engineFewer;
    }
    i = j;
  }
  const size_t stillEngine = std::count_if(differences.begin(), differences.end(),
                                           [](const Difference& d) { return d.engineOnly && d.still; });
  std::printf(
      "by pair: %d with a transition a step or a frame early or late (the counts cancel), %d with a contact or a "
      "gap only the engine saw, %d with one only the reference saw\n",
      shifted, engineMore, engineFewer);
  std::printf(
      "engine-only transitions at a step that found nothing moved (the end of a contact met only along the "
      "last step's path): %zu\n",
      stillEngine);
}

// The transitions on which the two runs differ, from `from` on, each with the reference's
// separation of its pair where the runs disagree.
std::vector<Difference> Compare(int count, const std::vector<Transition>& engine,
                                const std::vector<Transition>& expected, int64_t from) {
  auto measured = [from](const std::vector<Transition>& list) {
    return std::lower_bound(list.begin(), list.end(), from, [](const Transition& t, int64_t s) { return t.step < s; });
  };
  std::vector<Difference> differences;
  std::vector<Transition> only;
  std::set_difference(measured(engine), engine.end(), measured(expected), expected.end(), std::back_inserter(only));
  for (const Transition& t : only) differences.push_back({t, true});
  only.clear();
  std::set_difference(measured(expected), expected.end(), measured(engine), engine.end(), std::back_inserter(only));
  for (const Transition& t : only) differences.push_back({t, false});
  if (differences.empty()) return differences;

  const History engineHistory(engine);
  const History referenceHistory(expected);
  for (Difference& d : differences) {
    const Transition& t = d.t;
    const bool differNow = engineHistory.TouchingAt(t.a, t.b, t.step) != referenceHistory.TouchingAt(t.a, t.b, t.step);
    d.apart = differNow ? t.step : t.step - 1;
  }
  std::sort(differences.begin(), differences.end(), [](const Difference& p, const Difference& q) {
    return std::tuple(p.apart, p.t) < std::tuple(q.apart, q.t);
  });
  size_t next = 0;
  std::vector<bool> stillSteps;  // by step - 1
  WalkSteps(count, [&](int64_t step, const std::vector<Box>& boxes, bool moved) {
    stillSteps.push_back(!moved);
    for (; next < differences.size() && differences[next].apart == step; ++next) {
      Difference& d = differences[next];
      d.separation = workload::Separation(boxes[d.t.a], boxes[d.t.b]);
      d.roundedSeparation = RoundedSeparationOf(boxes[d.t.a], boxes[d.t.b]);
    }
  });
  for (Difference& d : differences) d.still = stillSteps[static_cast<size_t>(d.t.step - 1)];
  std::sort(differences.begin(), differences.end(), [](const Difference& p, const Difference& q) { return p.t < q.t; });
  return differences;
}

// Enters and exits from `from` on, counted as the workload counts them: on both boxes.
struct Counts {
  long enters = 0;
  long exits = 0;
  bool operator==(const Counts&) const = default;
};
Counts CountFrom(const std::vector<Transition>& list, int64_t from) {
  Counts counts;
  for (const Transition& t : list)
    if (t.step >= from) (t.enter ? counts.enters : counts.exits) += 2;
  return counts;
}

bool ParseCount(std::string_view text, int* out) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, *out);
  return error == std::errc() && at == end && *out > 0 && *out <= 1000000;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 10000;
  bool exact = false;
  bool sameCounts = false;
  bool listAll = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--exact") {
      exact = true;
    } else if (arg == "--same-counts") {
      sameCounts = true;
    } else if (arg == "--list") {
      listAll = true;
    } else if (arg == "--boxes" && i + 1 < argc && ParseCount(argv[i + 1], &count)) {
      ++i;
    } else {
      std::fprintf(stderr,
                   "bench_referee: unknown or bad argument '%s' (usage: bench_referee [--boxes 1..1000000] [--exact] "
                   "[--same-counts] [--list])\n",
                   argv[i]);
      return 2;
    }
  }

  std::fprintf(stderr, "engine: %d boxes, %d frames...\n", count, kWarmUpFrames + kMeasuredFrames);
  const EngineRun engineRun = RunEngine(count);
  // Each transition reaches both of its boxes: fold the two deliveries into one.
  std::vector<Transition> delivered;
  delivered.reserve(engineRun.heard.size());
  for (const Recorder::Heard& h : engineRun.heard)
    delivered.push_back({h.step, std::min(h.own, h.other), std::max(h.own, h.other), h.enter});
  std::sort(delivered.begin(), delivered.end());
  std::vector<Transition> engine;
  std::vector<Transition> halfDelivered;
  for (size_t i = 0; i < delivered.size();) {
    size_t j = i;
    while (j < delivered.size() && delivered[j] == delivered[i]) ++j;
    engine.push_back(delivered[i]);
    if (j - i != 2) halfDelivered.push_back(delivered[i]);
    i = j;
  }

  std::fprintf(stderr, "reference...\n");
  Reference reference(engineRun.sweepReach, engineRun.turnTolerance);
  const std::vector<Transition> expected = reference.Run(count);
  const int64_t from = FirstMeasuredStep();
  const std::vector<Difference> differences = Compare(count, engine, expected, from);

  std::printf("boxes %d: transitions of the %d measured frames (steps %lld on)\n", count, kMeasuredFrames,
              static_cast<long long>(from));
  const Counts referenceCounts = CountFrom(expected, from);
  const Counts engineCounts = CountFrom(engine, from);
  std::printf("reference (double): enters %ld exits %ld\n", referenceCounts.enters, referenceCounts.exits);
  std::printf("engine (float):     enters %ld exits %ld\n", engineCounts.enters, engineCounts.exits);
  double largest = 0.0;
  size_t far = 0;
  size_t engineOnly = 0;
  for (const Difference& d : differences) {
    largest = std::max(largest, std::abs(d.separation));
    far += std::abs(d.separation) >= kNearTouching;
    engineOnly += d.engineOnly;
  }
  std::printf("differing pair transitions: %zu (%zu only in the engine, %zu only in the reference)\n",
              differences.size(), engineOnly, differences.size() - engineOnly);
  if (!differences.empty())
    std::printf("largest |separation| where they disagree: %.3g units; %zu of them %.0e or further from touching\n",
                largest, far, kNearTouching);
  if (!differences.empty()) PrintByPair(differences);
  const size_t listed = listAll ? differences.size() : std::min<size_t>(differences.size(), 20);
  for (size_t i = 0; i < listed; ++i) {
    const Difference& d = differences[i];
    std::printf(
        "  step %lld  boxes %u-%u  %-5s only in the %-9s  at step %lld: separation %+.3e, of the float "
        "placements %+.3e\n",
        static_cast<long long>(d.t.step), d.t.a, d.t.b, d.t.enter ? "enter" : "exit",
        d.engineOnly ? "engine" : "reference", static_cast<long long>(d.apart), d.separation, d.roundedSeparation);
  }
  if (differences.size() > listed)
    std::printf("  ... and %zu more (--list shows them all)\n", differences.size() - listed);
  for (const Transition& t : halfDelivered)
    std::printf("reached one box only: step %lld boxes %u-%u %s\n", static_cast<long long>(t.step), t.a, t.b,
                t.enter ? "enter" : "exit");
  std::printf("largest turn between steps: %.4g units (the engine follows turns past %.4g)\n",
              reference.largestTurnReach, engineRun.turnTolerance);

  if (far > 0 || !halfDelivered.empty()) return 1;
  if (exact && !differences.empty()) return 1;
  if (sameCounts && !(engineCounts == referenceCounts)) return 1;
  return 0;
}
