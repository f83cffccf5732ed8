#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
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
    if (!c.isActiveAndEnabled()) continue;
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
  for (Slot& slot : slots_) {
    if (!slot.body) continue;
    slot.body->world_ = nullptr;
    slot.body->slot_ = -1;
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
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
    previous_.emplace_back();
  }
  Slot& slot = slots_[index];
  const uint32_t generation = slot.generation;
  const bool listed = slot.listed;
  slot = Slot{};
  slot.generation = generation;
  slot.listed = listed;
  slot.body = &body;
  slot.object = &body.object();
  slot.serial = body.serial_;
  body.world_ = this;
  body.slot_ = static_cast<int>(index);
  ++bodyCount_;
  changed_ = true;
}

void PhysicsWorld::Unregister(BoxBody& body) {
  if (body.world_ != this || body.slot_ < 0) return;
  const auto index = static_cast<uint32_t>(body.slot_);
  Slot& slot = slots_[index];
  if (slot.inPlay) LeavePlay(slot);
  ++slot.generation;
  slot.body = nullptr;
  slot.object = nullptr;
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
  current_.clear();
  FindContacts();
  CollectChanges();
  Deliver();
}

void PhysicsWorld::SyncBodies() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].body) SyncBody(i);
}

void PhysicsWorld::LeavePlay(Slot& slot) {
  slot.inPlay = false;
  ++slot.generation;
  changed_ = true;
}

namespace {
uint32_t Differ(float x, float y) { return std::bit_cast<uint32_t>(x) ^ std::bit_cast<uint32_t>(y); }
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

void PhysicsWorld::KeepInputs(Slot& slot, bool topLevel) {
  slot.inputsKept = topLevel;
  if (!topLevel) return;
  const Transform& t = slot.object->transform;
  slot.inputs = {t.localPosition, t.localRotation, t.localScale, slot.body->center, slot.body->size};
}

bool PhysicsWorld::SamePose(const BoxBody::Pose& a, const BoxBody::Pose& b) {
  // Bit for bit, so that an unchanged pose is sure to make the same box. Float by float:
  // the pose was just written that way, and a wider read of it would wait for the stores.
  return (Differ(a.center, b.center) | Differ(a.halfExtents, b.halfExtents) | Differ(a.rotation.x, b.rotation.x) |
          Differ(a.rotation.y, b.rotation.y) | Differ(a.rotation.z, b.rotation.z) |
          Differ(a.rotation.w, b.rotation.w)) == 0;
}

void PhysicsWorld::Still(Slot& slot) {
  // No path, no turn, the same bounds.
  slot.motion = glm::vec3(0.0f);
  slot.turnReach = 0.0f;
  slot.placed = false;
}

void PhysicsWorld::SyncBody(uint32_t index) {
  Slot& slot = slots_[index];
  BoxBody& body = *slot.body;
  if (!body.enabled) {
    if (slot.inPlay) LeavePlay(slot);
    return;
  }
  // Most bodies sit on top-level objects that did not move: their own fields tell.
  const SceneObject& object = *slot.object;
  const bool topLevel = object.parent() == nullptr;
  if (slot.inPlay && slot.inputsKept && topLevel && SameInputs(slot.inputs, object.transform, body)) {
    Still(slot);
    return;
  }
  slot.inputsKept = false;
  const BoxBody::Pose pose = body.WorldPose();
  if (slot.inPlay && SamePose(pose, slot.pose)) {
    Still(slot);
    KeepInputs(slot, topLevel);
    return;
  }
  const OrientedBox box = BoxBody::BoxOf(pose);
  if (!Usable(box)) {
    if (!slot.invalidReported) {
      scene_.log.Error("BoxBody on '" + body.object().name +
                       "' has no usable world box (NaN or runaway position, rotation or scale); it takes no part in "
                       "contacts until it has one");
      slot.invalidReported = true;
    }
    if (slot.inPlay) LeavePlay(slot);
    return;
  }
  slot.invalidReported = false;
  slot.pose = pose;
  KeepInputs(slot, topLevel);
  changed_ = true;

  glm::vec3 motion(0.0f);
  bool placed = !slot.inPlay;
  if (!placed && maxSweepDistance > 0.0f) {
    motion = box.center - slot.box.center;
    if (glm::dot(motion, motion) > maxSweepDistance * maxSweepDistance) {
      motion = glm::vec3(0.0f);
      placed = true;
    }
  }
  slot.turnReach = placed ? 0.0f : TurnReach(slot.box, box);
  if (slot.turnReach <= turnTolerance) slot.turnReach = 0.0f;
  if (slot.turnReach > 0.0f) previous_[index] = slot.box;
  slot.box = box;
  slot.motion = motion;
  slot.placed = placed;
  glm::vec3 min, max;
  box.Bounds(min, max);
  float room = kBoundsSlack;
  if (slot.turnReach > 0.0f) {
    // Room for the turn's arc: a point strays at most about 1.2 times the reach from the
    // chord, and the centre's arc at most half the travel.
    room += 1.2f * slot.turnReach + 0.5f * std::sqrt(glm::dot(motion, motion));
  }
  slot.boundsMin = glm::min(min, min - motion) - room;
  slot.boundsMax = glm::max(max, max - motion) + room;
  slot.inPlay = true;
  if (!slot.listed) {
    sweepOrder_.push_back(index);
    slot.listed = true;
  }
}

void PhysicsWorld::SortAlongTrack() {
  // Gather the bodies in play in last step's order, then an insertion sort: bodies move
  // little between steps, so the list is nearly sorted and this costs little more than
  // the walk (a box wrapping round to the far end moves through the whole list once).
  extents_.clear();
  size_t kept = 0;
  for (const uint32_t index : sweepOrder_) {
    Slot& slot = slots_[index];
    if (!slot.body || !slot.inPlay) {
      slot.listed = false;
      continue;
    }
    sweepOrder_[kept++] = index;
    extents_.push_back({slot.boundsMin.z, slot.boundsMax.z, slot.boundsMin.x, slot.boundsMax.x, slot.boundsMin.y,
                        slot.boundsMax.y, index});
  }
  sweepOrder_.resize(kept);
  for (size_t i = 1; i < extents_.size(); ++i) {
    const Extent e = extents_[i];
    size_t j = i;
    for (; j > 0 && extents_[j - 1].minZ > e.minZ; --j) extents_[j] = extents_[j - 1];
    extents_[j] = e;
  }
  for (size_t i = 0; i < extents_.size(); ++i) sweepOrder_[i] = extents_[i].slot;
}

void PhysicsWorld::FindContacts() {
  const size_t n = extents_.size();
  for (size_t i = 0; i < n; ++i) {
    const Extent& a = extents_[i];
    for (size_t j = i + 1; j < n && extents_[j].minZ <= a.maxZ; ++j) {
      const Extent& b = extents_[j];
      if (b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY) continue;
      TestPair(a.slot, b.slot);
    }
  }
}

void PhysicsWorld::TestPair(uint32_t ia, uint32_t ib) {
  const Slot& a = slots_[ia];
  const Slot& b = slots_[ib];
  if (a.object == b.object) return;
  // A placed body was never on the way to its new spot: only where it stands counts.
  const bool placed = a.placed || b.placed;
  const glm::vec3 motion = placed ? glm::vec3(0.0f) : b.motion - a.motion;
  const bool turned = !placed && (a.turnReach > 0.0f || b.turnReach > 0.0f);
  float entry = 0.0f;
  const bool atEnd = Overlap(a.box, b.box);
  bool touching = atEnd;
  if ((turned || motion != glm::vec3(0.0f)) && !WasTouching(a, b)) {
    // A new contact along a path: when it began orders it among the step's others. A
    // pass-through between two steps counts as a contact that begins (unless the pair was
    // already touching: then it has just ended).
    float swept = 1.0f;
    if (turned ? TurnsMeet(ia, ib, &swept) : SweptOverlap(a.box, b.box, motion, &swept)) {
      touching = true;
      entry = swept;
    } else if (touching) {
      entry = 1.0f;  // rounding lost the path's window; it touches at the end
    }
  }
  if (touching) AddTouching(ia, ib, entry, !atEnd);
}

void PhysicsWorld::AddTouching(uint32_t slotA, uint32_t slotB, float entry, bool passThrough) {
  if (slots_[slotA].serial > slots_[slotB].serial) std::swap(slotA, slotB);
  const Slot& a = slots_[slotA];
  const Slot& b = slots_[slotB];
  current_.push_back({Order(a.serial, b.serial), slotA, slotB, a.generation, b.generation, entry, passThrough, false});
}

bool PhysicsWorld::TurnsMeet(uint32_t ia, uint32_t ib, float* entry) const {
  const Slot& a = slots_[ia];
  const Slot& b = slots_[ib];
  const BoxPath pathA{a.turnReach > 0.0f ? previous_[ia] : a.box, a.box};
  const BoxPath pathB{b.turnReach > 0.0f ? previous_[ib] : b.box, b.box};
  // Without a turn of its own a body keeps its orientation and slides straight.
  auto place = [](const Slot& slot, const BoxPath& path, float s) {
    if (slot.turnReach > 0.0f) return path.At(s);
    OrientedBox box = slot.box;
    box.center -= (1.0f - s) * slot.motion;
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

bool PhysicsWorld::WasTouching(const Slot& a, const Slot& b) const {
  const uint64_t order = a.serial < b.serial ? Order(a.serial, b.serial) : Order(b.serial, a.serial);
  const auto it = std::lower_bound(touching_.begin(), touching_.end(), order,
                                   [](const Pair& p, uint64_t o) { return p.order < o; });
  return it != touching_.end() && it->order == order && Current(it->slotA, it->generationA) &&
         Current(it->slotB, it->generationB);
}

bool PhysicsWorld::Current(uint32_t slot, uint32_t generation) const {
  const Slot& s = slots_[slot];
  return s.generation == generation && s.body && s.body->enabled;
}

void PhysicsWorld::CollectChanges() {
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.order < y.order; });
  events_.clear();
  size_t i = 0;
  size_t j = 0;
  enters_.clear();
  auto enter = [&](size_t index) {
    const Pair& p = current_[index];
    enters_.push_back({p.slotA, p.slotB, p.generationA, p.generationB, static_cast<uint32_t>(index), true});
  };
  while (i < touching_.size() || j < current_.size()) {
    if (j == current_.size() || (i < touching_.size() && touching_[i].order < current_[j].order)) {
      const Pair& p = touching_[i++];
      // A body that left the world since has dropped its pairs without an exit.
      if (Current(p.slotA, p.generationA) && Current(p.slotB, p.generationB))
        events_.push_back({p.slotA, p.slotB, p.generationA, p.generationB, 0, false});
    } else if (i == touching_.size() || current_[j].order < touching_[i].order) {
      enter(j++);
    } else {
      // The same two bodies; if one of them left and came back in between, this is a new contact.
      const Pair& p = touching_[i++];
      if (p.generationA != current_[j].generationA || p.generationB != current_[j].generationB) enter(j);
      ++j;
    }
  }
  // Exits keep the pairs' order; enters go by when they happened, then by that order.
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
    const Ref<SceneObject> a = slots_[e.slotA].object->ref();
    const Ref<SceneObject> b = slots_[e.slotB].object->ref();
    Notify(a, b, e.enter);
    Notify(b, a, e.enter);
  }
  const size_t found = current_.size();
  current_.erase(std::remove_if(current_.begin(), current_.end(), [](const Pair& p) { return p.dropped; }),
                 current_.end());
  // An undelivered enter is due again, and a pass-through ends at the next step, even if
  // nothing moves in between.
  if (current_.size() != found ||
      std::any_of(current_.begin(), current_.end(), [](const Pair& p) { return p.passThrough; }))
    changed_ = true;
  std::swap(touching_, current_);
}

}  // namespace engine
