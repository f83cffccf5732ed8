#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "engine/physics/BoxBody.h"
#include "engine/physics/BoxPath.h"

namespace engine {

namespace {

// Room a body gets in the broadphase before its entry there must be updated: a margin all
// round, and some steps of its travel ahead, so that a steadily moving body updates the
// tree only now and then.
constexpr float kFatMargin = 0.5f;  // world units
constexpr float kFatAhead = 8.0f;   // steps of travel
// A box beyond this is taken as broken (a runaway position or scale): float precision is
// down to whole units there.
constexpr float kMaxCoordinate = 1e7f;  // world units
// A turn is followed in at most this many parts; and a box thinner than kThinnest counts
// as that thick, so a flat box does not split a turn without end.
constexpr int kMaxTurnParts = 32;
constexpr float kThinnest = 0.05f;  // world units

float HalfThickness(const OrientedBox& box) {
  return std::max(kThinnest, std::min({box.halfExtents.x, box.halfExtents.y, box.halfExtents.z}));
}

btVector3 ToBullet(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }

bool Usable(const OrientedBox& box) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(box.center[i]) <= kMaxCoordinate) || !(box.halfExtents[i] <= kMaxCoordinate)) return false;
    for (int j = 0; j < 3; ++j)
      if (!std::isfinite(box.axes[i][j])) return false;
  }
  return true;
}

bool Contains(const glm::vec3& min, const glm::vec3& max, const glm::vec3& innerMin, const glm::vec3& innerMax) {
  return glm::all(glm::lessThanEqual(min, innerMin)) && glm::all(glm::lessThanEqual(innerMax, max));
}

bool Touch(const glm::vec3& aMin, const glm::vec3& aMax, const glm::vec3& bMin, const glm::vec3& bMax) {
  return glm::all(glm::lessThanEqual(aMin, bMax)) && glm::all(glm::lessThanEqual(bMin, aMax));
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

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      world_(std::make_unique<btCollisionWorld>(dispatcher_.get(), broadphase_.get(), configuration_.get())) {}

PhysicsWorld::~PhysicsWorld() {
  for (Slot& slot : slots_) {
    if (!slot.body) continue;
    if (slot.inBroadphase) world_->removeCollisionObject(slot.body->object_.get());
    slot.body->world_ = nullptr;
    slot.body->slot_ = -1;
  }
}

void PhysicsWorld::Register(BoxBody& body) {
  if (body.world_) return;
  if (body.serial_ == 0) body.serial_ = ++nextSerial_;
  if (!body.object_) {
    body.shape_ = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    body.shape_->setMargin(0.0f);  // exact boxes: Bullet's box-box test grows a box by its margin
    body.object_ = std::make_unique<btCollisionObject>();
    body.object_->setCollisionShape(body.shape_.get());
    body.object_->setActivationState(DISABLE_DEACTIVATION);
    body.object_->setUserPointer(&body);
  }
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
  slot = Slot{};
  slot.generation = generation;
  slot.body = &body;
  slot.object = &body.gameObject();
  slot.serial = body.serial_;
  body.object_->setUserIndex(static_cast<int>(index));
  body.world_ = this;
  body.slot_ = static_cast<int>(index);
  ++bodyCount_;
}

void PhysicsWorld::Unregister(BoxBody& body) {
  if (body.world_ != this || body.slot_ < 0) return;
  const auto index = static_cast<uint32_t>(body.slot_);
  Slot& slot = slots_[index];
  if (slot.inBroadphase) RemoveFromBroadphase(slot);
  ++slot.generation;
  slot.body = nullptr;
  slot.object = nullptr;
  freeSlots_.push_back(index);
  body.world_ = nullptr;
  body.slot_ = -1;
  --bodyCount_;
}

void PhysicsWorld::OnFixedStep(float /*dt*/) {
  if (delivering_) {
    assert(!"PhysicsWorld: a contact callback ran a physics step; leave stepping to the frame loop");
    scene_.log.Error("PhysicsWorld: a physics step was started from a contact callback and was skipped");
    return;
  }
  SyncBodies();
  current_.clear();
  if (contactTest == ContactTest::OrientedBoxes) {
    FindContactsAsBoxes();
  } else {
    FindContactsWithBullet();
  }
  CollectChanges();
  Deliver();
}

btCollisionWorld& PhysicsWorld::collisionWorld() {
  // Bullet's copies are placed only on demand (or for its own narrowphase), to keep the
  // step short. Whoever takes the world may also update its bounds.
  for (const Slot& slot : slots_)
    if (slot.inBroadphase) PlaceInBullet(slot);
  ForgetBroadphaseRoom();
  return *world_;
}

void PhysicsWorld::ForgetBroadphaseRoom() {
  for (Slot& slot : slots_) {
    slot.fatMin = glm::vec3(1.0f);
    slot.fatMax = glm::vec3(-1.0f);
  }
}

void PhysicsWorld::SyncBodies() {
  if (contactTest != lastTest_) {
    ForgetBroadphaseRoom();  // Bullet's narrowphase sets tight bounds of its own
    lastTest_ = contactTest;
  }
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].body) SyncBody(i);
}

void PhysicsWorld::SyncBody(uint32_t index) {
  Slot& slot = slots_[index];
  BoxBody& body = *slot.body;
  if (!body.enabled) {
    if (slot.inBroadphase) RemoveFromBroadphase(slot);
    return;
  }
  const OrientedBox box = body.WorldBox();
  if (!Usable(box)) {
    if (!slot.invalidReported) {
      scene_.log.Error("BoxBody on '" + body.gameObject().name +
                       "' has no usable world box (NaN or runaway position, rotation or scale); it takes no part in "
                       "contacts until it has one");
      slot.invalidReported = true;
    }
    if (slot.inBroadphase) RemoveFromBroadphase(slot);
    return;
  }
  slot.invalidReported = false;

  glm::vec3 motion(0.0f);
  bool placed = !slot.inBroadphase;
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
  slot.boundsMin = glm::min(min, min - motion);
  slot.boundsMax = glm::max(max, max - motion);
  if (slot.turnReach > 0.0f) {
    // Room for the turn's arc: a point strays at most about 1.2 times the reach from the
    // chord, and the centre's arc at most half the travel.
    const float room = 1.2f * slot.turnReach + 0.5f * std::sqrt(glm::dot(motion, motion));
    slot.boundsMin -= room;
    slot.boundsMax += room;
  }

  if (!slot.inBroadphase) {
    PlaceInBullet(slot);
    AddToBroadphase(slot);
  }
  if (contactTest != ContactTest::OrientedBoxes) {
    PlaceInBullet(slot);  // its narrowphase sets the bounds
    return;
  }
  if (!Contains(slot.fatMin, slot.fatMax, slot.boundsMin, slot.boundsMax)) {
    const glm::vec3 ahead = motion * kFatAhead;
    slot.fatMin = slot.boundsMin - kFatMargin + glm::min(ahead, 0.0f);
    slot.fatMax = slot.boundsMax + kFatMargin + glm::max(ahead, 0.0f);
  }
  // Given every step, even unchanged: a proxy left alone for two steps moves to the
  // broadphase's other tree and back when it next moves, which allocates.
  broadphase_->setAabb(body.object_->getBroadphaseHandle(), ToBullet(slot.fatMin), ToBullet(slot.fatMax),
                       dispatcher_.get());
}

void PhysicsWorld::PlaceInBullet(const Slot& slot) {
  const BoxBody& body = *slot.body;
  btCollisionObject& object = *body.object_;
  btTransform& placement = object.getWorldTransform();
  placement.setOrigin(ToBullet(slot.box.center));
  const glm::mat3& a = slot.box.axes;
  placement.getBasis().setValue(a[0][0], a[1][0], a[2][0], a[0][1], a[1][1], a[2][1], a[0][2], a[1][2], a[2][2]);
  const btVector3 half = ToBullet(slot.box.halfExtents);
  if (body.shape_->getImplicitShapeDimensions() != half) body.shape_->setImplicitShapeDimensions(half);
  // Kinematic: placed by the scene, never by Bullet. A trigger takes no contact response.
  const int flags =
      btCollisionObject::CF_KINEMATIC_OBJECT | (body.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
  if (object.getCollisionFlags() != flags) object.setCollisionFlags(flags);
}

void PhysicsWorld::AddToBroadphase(Slot& slot) {
  world_->addCollisionObject(slot.body->object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  slot.inBroadphase = true;
  slot.fatMin = glm::vec3(1.0f);
  slot.fatMax = glm::vec3(-1.0f);
}

void PhysicsWorld::RemoveFromBroadphase(Slot& slot) {
  world_->removeCollisionObject(slot.body->object_.get());
  slot.inBroadphase = false;
  ++slot.generation;
}

void PhysicsWorld::FindContactsAsBoxes() {
  broadphase_->calculateOverlappingPairs(dispatcher_.get());
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  const int count = cache->getNumOverlappingPairs();
  const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
  for (int k = 0; k < count; ++k) {
    const auto* objectA = static_cast<const btCollisionObject*>(pairs[k].m_pProxy0->m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(pairs[k].m_pProxy1->m_clientObject);
    const auto ia = static_cast<uint32_t>(objectA->getUserIndex());
    const auto ib = static_cast<uint32_t>(objectB->getUserIndex());
    const Slot& a = slots_[ia];
    const Slot& b = slots_[ib];
    // The broadphase keeps pairs of roomy bounds, some of them stale: test the real ones first.
    if (!Touch(a.boundsMin, a.boundsMax, b.boundsMin, b.boundsMax) || a.object == b.object) continue;
    // A placed body was never on the way to its new spot: only where it stands counts.
    const bool placed = a.placed || b.placed;
    const glm::vec3 motion = placed ? glm::vec3(0.0f) : b.motion - a.motion;
    const bool turned = !placed && (a.turnReach > 0.0f || b.turnReach > 0.0f);
    float entry = 0.0f;
    bool touching = Overlap(a.box, b.box);
    if ((turned || motion != glm::vec3(0.0f)) && !WasTouching(a, b)) {
      // A new contact along a path: when it began orders it among the step's others. A
      // pass-through between two steps counts as a contact that begins (unless the pair
      // was already touching: then it has just ended).
      float swept = 1.0f;
      if (turned ? TurnsMeet(ia, ib, &swept) : SweptOverlap(a.box, b.box, motion, &swept)) {
        touching = true;
        entry = swept;
      } else if (touching) {
        entry = 1.0f;  // rounding lost the path's window; it touches at the end
      }
    }
    if (touching) AddTouching(ia, ib, entry);
  }
}

void PhysicsWorld::FindContactsWithBullet() {
  world_->performDiscreteCollisionDetection();
  const int count = dispatcher_->getNumManifolds();
  for (int k = 0; k < count; ++k) {
    const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(k);
    // Manifolds keep near points too: only a point at distance 0 or less is a contact.
    bool touching = false;
    for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
      touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
    if (!touching) continue;
    const auto ia = static_cast<uint32_t>(manifold->getBody0()->getUserIndex());
    const auto ib = static_cast<uint32_t>(manifold->getBody1()->getUserIndex());
    if (slots_[ia].object == slots_[ib].object) continue;
    AddTouching(ia, ib, 0.0f);
  }
}

void PhysicsWorld::AddTouching(uint32_t slotA, uint32_t slotB, float entry) {
  if (slots_[slotA].serial > slots_[slotB].serial) std::swap(slotA, slotB);
  const Slot& a = slots_[slotA];
  const Slot& b = slots_[slotB];
  current_.push_back({Order(a.serial, b.serial), slotA, slotB, a.generation, b.generation, entry, false});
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
  current_.erase(std::remove_if(current_.begin(), current_.end(), [](const Pair& p) { return p.dropped; }),
                 current_.end());
  std::swap(touching_, current_);
}

}  // namespace engine
