#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/physics/BoxBody.h"
#include "engine/physics/BoxPath.h"

namespace engine {

namespace {

// A box beyond this is taken as broken (a runaway position or scale): float precision is
// down to whole units there.
constexpr float kMaxCoordinate = 1e7f;  // world units
// Bounds are widened by this, so that rounding in them never keeps apart two boxes that the
// oriented-box test finds touching.
constexpr float kBoundsSlack = 1e-4f;  // world units
// A turn is followed in at most this many parts; and a box thinner than kThinnest counts
// as that thick, so a flat box does not split a turn without end.
constexpr int kMaxTurnParts = 32;
constexpr float kThinnest = 0.05f;  // world units

// Two boxes overlap when the balls inside them (of radius their least half extent) do: no
// axis can separate them then. Most touching pairs are that deep, and this is cheaper than
// the box test; the margin keeps it well clear of that test's rounding, so the answer is
// the same.
constexpr float kDeepMargin = 1e-4f;  // of the radii's sum
bool BallsOverlap(const OrientedBox& a, float innerA, const OrientedBox& b, float innerB) {
  const glm::vec3 offset = b.center - a.center;
  const float reach = (innerA + innerB) * (1.0f - kDeepMargin);
  return glm::dot(offset, offset) < reach * reach;
}

float HalfThickness(const OrientedBox& box) {
  return std::max(kThinnest, std::min({box.halfExtents.x, box.halfExtents.y, box.halfExtents.z}));
}

bool Usable(const OrientedBox& box) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(box.center[i]) <= kMaxCoordinate) || !(box.halfExtents[i] <= kMaxCoordinate)) return false;
    for (int j = 0; j < 3; ++j)
      if (!std::isfinite(box.axes[i][j])) return false;
  }
  return true;
}

uint64_t Order(uint32_t lowerSerial, uint32_t higherSerial) {
  return (static_cast<uint64_t>(lowerSerial) << 32) | higherSerial;
}

// Grows `v` ahead of what it is about to hold, so that play that grows its contacts a
// little at a time allocates nothing in a step.
template <typename T>
void MakeRoom(std::vector<T>& v, size_t size) {
  if (v.capacity() < size + size / 4 + 16) v.reserve(2 * size + 16);
}

// Tells the live, enabled components of `receiver` about `other`. Either object may be
// deactivated or destroyed by a callback on the way, so both are looked up again each time.
void Notify(const Ref<SceneObject>& receiver, const Ref<SceneObject>& other, bool enter) {
  SceneObject* object = receiver.get();
  if (!object) return;
  const size_t count = object->components().size();  // one added on the way hears from the next contact on
  for (size_t i = 0; i < count; ++i) {
    object = receiver.get();
    SceneObject* with = other.get();
    if (!object || !with) return;
    Component& c = *object->components()[i];
    if (!c.isLiveAndEnabled()) continue;
    if (enter) {
      c.OnContactEnter(*with);
    } else {
      c.OnContactExit(*with);
    }
  }
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {}

PhysicsWorld::~PhysicsWorld() {
  for (BoxBody* body : bodies_) {
    if (!body) continue;
    body->world_ = nullptr;
    body->slot_ = -1;
  }
}

void PhysicsWorld::Register(BoxBody& body) {
  if (body.world_) return;
  if (body.serial_ == 0) body.serial_ = ++nextSerial_;
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
    objects_.emplace_back();
    serials_.emplace_back();
    generations_.emplace_back(0);
    flags_.emplace_back(0);
    inputs_.emplace_back();
    poses_.emplace_back();
    boxes_.emplace_back();
    previous_.emplace_back();
    paths_.emplace_back();
    bounds_.emplace_back();
    // Room for every slot to be free at once, so that a body leaving never allocates.
    if (freeSlots_.capacity() < bodies_.size()) freeSlots_.reserve(bodies_.capacity());
  }
  bodies_[index] = &body;
  objects_[index] = &body.object();
  serials_[index] = body.serial_;
  flags_[index] &= kListed;  // the generation and the sweep entry outlive a free
  paths_[index] = {};
  body.world_ = this;
  body.slot_ = static_cast<int>(index);
  ++bodyCount_;
  changed_ = true;
}

void PhysicsWorld::Unregister(BoxBody& body) {
  if (body.world_ != this || body.slot_ < 0) return;
  const auto index = static_cast<uint32_t>(body.slot_);
  if (flags_[index] & kInPlay) LeavePlay(index);
  ++generations_[index];
  bodies_[index] = nullptr;
  objects_[index] = nullptr;
  freeSlots_.push_back(index);
  body.world_ = nullptr;
  body.slot_ = -1;
  --bodyCount_;
  changed_ = true;
}

void PhysicsWorld::OnFixedStep(float /*dt*/) {
  if (delivering_) {
    assert(!"PhysicsWorld: a contact callback ran a physics step; leave stepping to the frame loop");
    scene_.log.Error("PhysicsWorld: a physics step was started from a contact callback and was skipped");
    return;
  }
  SyncBodies();
  if (!changed_) {
    // The same world as at the last step: the same contacts, nothing to deliver.
    ++unchangedSteps_;
    return;
  }
  SortAlongTrack();
  MakeRoom(current_, touching_.size());
  current_.clear();
  FindContacts();
  CollectChanges();
  Deliver();
}

void PhysicsWorld::SyncBodies() {
  const auto count = static_cast<uint32_t>(bodies_.size());
  for (uint32_t i = 0; i < count; ++i)
    if (bodies_[i]) SyncBody(i);
}

void PhysicsWorld::LeavePlay(uint32_t index) {
  flags_[index] &= static_cast<uint8_t>(~kInPlay);
  ++generations_[index];
  changed_ = true;
}

namespace {
// The bits of a float (memcpy: not every standard library here has std::bit_cast).
uint32_t Bits(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}
uint32_t Differ(float x, float y) { return Bits(x) ^ Bits(y); }
uint32_t Differ(const glm::vec3& x, const glm::vec3& y) {
  return Differ(x.x, y.x) | Differ(x.y, y.y) | Differ(x.z, y.z);
}
}  // namespace

bool PhysicsWorld::SameInputs(const Inputs& kept, const Transform& t, const BoxBody& body) {
  return (Differ(kept.position, t.localPosition) | Differ(kept.scale, t.localScale) | Differ(kept.center, body.center) |
          Differ(kept.size, body.size) | Differ(kept.rotation.x, t.localRotation.x) |
          Differ(kept.rotation.y, t.localRotation.y) | Differ(kept.rotation.z, t.localRotation.z) |
          Differ(kept.rotation.w, t.localRotation.w)) == 0;
}

void PhysicsWorld::KeepInputs(uint32_t index, bool topLevel) {
  if (!topLevel) {
    flags_[index] &= static_cast<uint8_t>(~kInputsKept);
    return;
  }
  flags_[index] |= kInputsKept;
  const BoxBody& body = *bodies_[index];
  const Transform& t = objects_[index]->transform;
  inputs_[index] = {t.localPosition, t.localRotation, t.localScale, body.center, body.size};
}

bool PhysicsWorld::SamePose(const BoxBody::Pose& a, const BoxBody::Pose& b) {
  // Bit for bit, so that an unchanged pose is sure to make the same box. Float by float:
  // the pose was just written that way, and a wider read of it would wait for the stores.
  return (Differ(a.center, b.center) | Differ(a.halfExtents, b.halfExtents) | Differ(a.rotation.x, b.rotation.x) |
          Differ(a.rotation.y, b.rotation.y) | Differ(a.rotation.z, b.rotation.z) |
          Differ(a.rotation.w, b.rotation.w)) == 0;
}

void PhysicsWorld::Still(uint32_t index) {
  // No path, no turn, the same bounds.
  paths_[index] = {};
  flags_[index] &= static_cast<uint8_t>(~kPlaced);
}

void PhysicsWorld::SyncBody(uint32_t index) {
  BoxBody& body = *bodies_[index];
  const uint8_t flags = flags_[index];
  const bool inPlay = flags & kInPlay;
  if (!body.enabled) {
    if (inPlay) LeavePlay(index);
    return;
  }
  // Most bodies sit on top-level objects that did not move: their own fields tell.
  const SceneObject& object = *objects_[index];
  const bool topLevel = object.parent() == nullptr;
  if (inPlay && (flags & kInputsKept) && topLevel && SameInputs(inputs_[index], object.transform, body)) {
    Still(index);
    return;
  }
  const BoxBody::Pose pose = body.WorldPose();
  if (inPlay && SamePose(pose, poses_[index])) {
    Still(index);
    KeepInputs(index, topLevel);
    return;
  }
  const OrientedBox box = BoxBody::BoxOf(pose);
  if (!Usable(box)) {
    if (!(flags & kInvalidReported)) {
      scene_.log.Error("BoxBody on '" + object.name +
                       "' has no usable world box (NaN or runaway position, rotation or scale); it takes no part in "
                       "contacts until it has one");
      flags_[index] |= kInvalidReported;
    }
    flags_[index] &= static_cast<uint8_t>(~kInputsKept);
    if (inPlay) LeavePlay(index);
    return;
  }
  flags_[index] &= static_cast<uint8_t>(~kInvalidReported);
  poses_[index] = pose;
  KeepInputs(index, topLevel);
  changed_ = true;

  OrientedBox& kept = boxes_[index];
  glm::vec3 motion(0.0f);
  bool placed = !inPlay;
  if (!placed && maxSweepDistance > 0.0f) {
    motion = box.center - kept.center;
    if (glm::dot(motion, motion) > maxSweepDistance * maxSweepDistance) {
      motion = glm::vec3(0.0f);
      placed = true;
    }
  }
  float turnReach = placed ? 0.0f : TurnReach(kept, box);
  if (turnReach <= turnTolerance) turnReach = 0.0f;
  if (turnReach > 0.0f) previous_[index] = kept;
  kept = box;
  paths_[index] = {motion, turnReach};
  glm::vec3 min, max;
  box.Bounds(min, max);
  float room = kBoundsSlack;
  if (turnReach > 0.0f) {
    // Room for the turn's arc: a point strays at most about 1.2 times the reach from the
    // chord, and the centre's arc at most half the travel.
    room += 1.2f * turnReach + 0.5f * std::sqrt(glm::dot(motion, motion));
  }
  bounds_[index] = {glm::min(min, min - motion) - room, glm::max(max, max - motion) + room};
  uint8_t now = flags_[index] | kInPlay;
  now = placed ? (now | kPlaced) : (now & static_cast<uint8_t>(~kPlaced));
  if (!(now & kListed)) {
    sweepOrder_.push_back(index);
    now |= kListed;
  }
  flags_[index] = now;
}

void PhysicsWorld::SortAlongTrack() {
  // Gather the bodies in play in last step's order, then an insertion sort: bodies move
  // little between steps, so the list is nearly sorted and this costs little more than
  // the walk (a box wrapping round to the far end moves through the whole list once).
  extents_.clear();
  size_t kept = 0;
  for (const uint32_t index : sweepOrder_) {
    if (!bodies_[index] || !(flags_[index] & kInPlay)) {
      flags_[index] &= static_cast<uint8_t>(~kListed);
      continue;
    }
    sweepOrder_[kept++] = index;
    const Bounds& b = bounds_[index];
    extents_.push_back({b.min.z, b.max.z, b.min.x, b.max.x, b.min.y, b.max.y, index});
  }
  sweepOrder_.resize(kept);
  for (size_t i = 1; i < extents_.size(); ++i) {
    const Extent e = extents_[i];
    size_t j = i;
    for (; j > 0 && extents_[j - 1].minZ > e.minZ; --j) extents_[j] = extents_[j - 1];
    extents_[j] = e;
  }
  movers_.resize(extents_.size());
  for (size_t i = 0; i < extents_.size(); ++i) {
    const uint32_t index = extents_[i].slot;
    sweepOrder_[i] = index;
    // Field by field: a whole Mover built first would be stored in parts and read back whole.
    Mover& m = movers_[i];
    m.box = boxes_[index];
    m.motion = paths_[index].motion;
    m.turnReach = paths_[index].turnReach;
    m.inner = std::min({m.box.halfExtents.x, m.box.halfExtents.y, m.box.halfExtents.z});
    m.object = objects_[index];
    m.slot = index;
    m.serial = serials_[index];
    m.generation = generations_[index];
    m.placed = (flags_[index] & kPlaced) != 0;
  }
}

void PhysicsWorld::FindContacts() {
  const size_t n = extents_.size();
  candidates_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Extent a = extents_[i];
    // Gather first, without a branch on the outcome: about one neighbour along the track
    // in several also overlaps across it, which no predictor guesses.
    size_t found = 0;
    for (size_t j = i + 1; j < n && extents_[j].minZ <= a.maxZ; ++j) {
      const Extent& b = extents_[j];
      candidates_[found] = static_cast<uint32_t>(j);
      found += static_cast<size_t>(!(b.minX > a.maxX) & !(a.minX > b.maxX) & !(b.minY > a.maxY) & !(a.minY > b.maxY));
    }
    for (size_t k = 0; k < found; ++k) TestPair(movers_[i], movers_[candidates_[k]]);
  }
}

void PhysicsWorld::TestPair(const Mover& a, const Mover& b) {
  if (a.object == b.object) return;
  // A placed body was never on the way to its new spot: only where it stands counts.
  const bool placed = a.placed || b.placed;
  const glm::vec3 motion = placed ? glm::vec3(0.0f) : b.motion - a.motion;
  const bool turned = !placed && (a.turnReach > 0.0f || b.turnReach > 0.0f);
  const bool moved = turned || motion != glm::vec3(0.0f);
  const bool atEnd = BallsOverlap(a.box, a.inner, b.box, b.inner) || Overlap(a.box, b.box);
  if (!atEnd && !moved) return;
  const bool aLower = a.serial < b.serial;
  const Mover& lower = aLower ? a : b;
  const Mover& higher = aLower ? b : a;
  Pair* last = LastTouching(lower, higher);
  float entry = 0.0f;
  bool touching = atEnd;
  if (moved && !last) {
    // A new contact along a path: when it began orders it among the step's others. A
    // pass-through between two steps counts as a contact that begins (unless the pair was
    // already touching: then it has just ended).
    float swept = 1.0f;
    if (turned ? TurnsMeet(a, b, &swept) : SweptOverlap(a.box, b.box, motion, &swept)) {
      touching = true;
      entry = swept;
    } else if (touching) {
      entry = 1.0f;  // rounding lost the path's window; it touches at the end
    }
  }
  if (!touching) return;
  if (last) last->kept = true;
  current_.push_back({Order(lower.serial, higher.serial), lower.slot, higher.slot, lower.generation, higher.generation,
                      entry, !atEnd, last == nullptr, false, false});
}

PhysicsWorld::Pair* PhysicsWorld::LastTouching(const Mover& lower, const Mover& higher) {
  if (lower.slot + 1 >= touchingFrom_.size()) return nullptr;  // a slot made since
  for (uint32_t k = touchingFrom_[lower.slot]; k < touchingFrom_[lower.slot + 1]; ++k) {
    Pair& p = touching_[k];
    // The same slots and generations: the same two bodies, in play ever since.
    if (p.slotB == higher.slot && p.generationA == lower.generation && p.generationB == higher.generation) return &p;
  }
  return nullptr;
}

bool PhysicsWorld::TurnsMeet(const Mover& a, const Mover& b, float* entry) const {
  const BoxPath pathA{a.turnReach > 0.0f ? previous_[a.slot] : a.box, a.box};
  const BoxPath pathB{b.turnReach > 0.0f ? previous_[b.slot] : b.box, b.box};
  // Without a turn of its own a body keeps its orientation and slides straight.
  auto place = [](const Mover& m, const BoxPath& path, float s) {
    if (m.turnReach > 0.0f) return path.At(s);
    OrientedBox box = m.box;
    box.center -= (1.0f - s) * m.motion;
    return box;
  };
  const float thin = std::min(HalfThickness(a.box), HalfThickness(b.box));
  const int parts = std::clamp(static_cast<int>(std::ceil((a.turnReach + b.turnReach) / thin)), 1, kMaxTurnParts);
  OrientedBox lastA = place(a, pathA, 0.0f);
  OrientedBox lastB = place(b, pathB, 0.0f);
  for (int k = 1; k <= parts; ++k) {
    const float s = static_cast<float>(k) / static_cast<float>(parts);
    const OrientedBox nextA = k == parts ? a.box : place(a, pathA, s);
    const OrientedBox nextB = k == parts ? b.box : place(b, pathB, s);
    const glm::vec3 motion = (nextB.center - lastB.center) - (nextA.center - lastA.center);
    float part = 1.0f;
    if (SweptOverlap(nextA, nextB, motion, &part)) {
      *entry = (static_cast<float>(k - 1) + part) / static_cast<float>(parts);
      return true;
    }
    lastA = nextA;
    lastB = nextB;
  }
  return false;
}

glm::vec3 PhysicsWorld::EntryOffset(const SceneObject& object) const {
  if (!delivering_ || !entering_) return glm::vec3(0.0f);
  uint32_t slot;
  if (objects_[enteringA_] == &object)
    slot = enteringA_;
  else if (objects_[enteringB_] == &object)
    slot = enteringB_;
  else
    return glm::vec3(0.0f);
  if (flags_[slot] & kPlaced) return glm::vec3(0.0f);
  // As the pair test placed it: along its turn when it turned, else straight back along
  // its travel.
  const Path& path = paths_[slot];
  if (path.turnReach > 0.0f) return BoxPath{previous_[slot], boxes_[slot]}.At(enteringAt_).center - boxes_[slot].center;
  return -(1.0f - enteringAt_) * path.motion;
}

bool PhysicsWorld::Current(uint32_t slot, uint32_t generation) const {
  return generations_[slot] == generation && bodies_[slot] && bodies_[slot]->enabled;
}

void PhysicsWorld::CollectChanges() {
  // Exits: the last step's pairs not found again, unless a body left the world since (it
  // dropped its pairs without an exit); in the pairs' order.
  events_.clear();
  for (size_t k = 0; k < touching_.size(); ++k) {
    const Pair& p = touching_[k];
    if (!p.kept && Current(p.slotA, p.generationA) && Current(p.slotB, p.generationB))
      events_.push_back({p.slotA, p.slotB, p.generationA, p.generationB, static_cast<uint32_t>(k), false});
  }
  std::sort(events_.begin(), events_.end(),
            [this](const Event& x, const Event& y) { return touching_[x.pair].order < touching_[y.pair].order; });
  // Enters go by when they happened, then by that order.
  enters_.clear();
  for (size_t k = 0; k < current_.size(); ++k) {
    const Pair& p = current_[k];
    if (p.fresh) enters_.push_back({p.slotA, p.slotB, p.generationA, p.generationB, static_cast<uint32_t>(k), true});
  }
  std::sort(enters_.begin(), enters_.end(), [this](const Event& x, const Event& y) {
    const Pair& p = current_[x.pair];
    const Pair& q = current_[y.pair];
    return p.entry != q.entry ? p.entry < q.entry : p.order < q.order;
  });
  events_.insert(events_.end(), enters_.begin(), enters_.end());
}

void PhysicsWorld::Deliver() {
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(delivering_);

  changed_ = false;                              // from here on, what callbacks do counts for the next step
  for (size_t k = 0; k < events_.size(); ++k) {  // exits, then enters: already in delivery order
    const Event e = events_[k];
    if (!Current(e.slotA, e.generationA) || !Current(e.slotB, e.generationB)) {
      if (e.enter) current_[e.pair].dropped = true;  // so it can enter at a later step
      continue;
    }
    const Ref<SceneObject> a = objects_[e.slotA]->ref();
    const Ref<SceneObject> b = objects_[e.slotB]->ref();
    entering_ = e.enter;
    enteringA_ = e.slotA;
    enteringB_ = e.slotB;
    enteringAt_ = e.enter ? current_[e.pair].entry : 0.0f;
    Notify(a, b, e.enter);
    Notify(b, a, e.enter);
  }
  entering_ = false;
  const size_t found = current_.size();
  current_.erase(std::remove_if(current_.begin(), current_.end(), [](const Pair& p) { return p.dropped; }),
                 current_.end());
  // An undelivered enter is due again, and a pass-through ends at the next step, even if
  // nothing moves in between.
  if (current_.size() != found ||
      std::any_of(current_.begin(), current_.end(), [](const Pair& p) { return p.passThrough; }))
    changed_ = true;
  std::swap(touching_, current_);
  GroupTouching();
}

void PhysicsWorld::GroupTouching() {
  // A counting sort by the lower body's slot, so that the next step finds a pair's last
  // state among the few pairs of one body.
  const size_t slots = bodies_.size();
  touchingFrom_.assign(slots + 2, 0);
  for (const Pair& p : touching_) ++touchingFrom_[p.slotA + 2];
  for (size_t s = 2; s < touchingFrom_.size(); ++s) touchingFrom_[s] += touchingFrom_[s - 1];
  MakeRoom(current_, touching_.size());
  current_.resize(touching_.size());
  for (const Pair& p : touching_) current_[touchingFrom_[p.slotA + 1]++] = p;
  touchingFrom_.pop_back();  // now slot s's pairs are [touchingFrom_[s], touchingFrom_[s + 1])
  std::swap(touching_, current_);
}

}  // namespace engine
