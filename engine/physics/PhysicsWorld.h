#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/BoxBody.h"
#include "engine/physics/OrientedBox.h"
#include "engine/scene/Scene.h"

namespace engine {

// The collision world of a scene: collision only, no dynamics. Each physics step it
//   1. moves every live, enabled body to its object's world box,
//   2. unless nothing moved, turned, changed size, came or went since the last step (and no
//      contact of that step was a pass-through), finds the bodies whose bounds overlap by
//      keeping them sorted along the track (z) and sweeping that list, and tests those
//      pairs as oriented boxes (along the paths the bodies took since the last step, for a
//      pair that was not touching yet),
//   3. compares the touching pairs with the previous step's and collects the changes,
//   4. delivers them: exits first, in the order the pairs' bodies first went live (lower
//      one first), then enters in the order they happened along the step's paths (time of
//      impact), that same order breaking ties; for each pair to the components of the lower
//      body's object, then of the other's.
// A body placed this step (new in the world, switched back on, or moved further than the
// sweep reaches) has no path: its contacts come from where it stands now, at the start of
// the step. A body that turned is followed along its turn in short parts (each moves no
// point of either box further than the thinner box's half thickness), so a swung shield
// meets what it swept across.
// Delivery goes only to components that are live and enabled at that moment, and a pair is
// skipped when one of its bodies has been disabled, deactivated or destroyed by an earlier
// callback of the same step: such a body has left its contacts without an exit. A callback
// may create, move, switch or destroy anything; new bodies and moves count from the next
// step. Two bodies on the same object are never in contact.
class PhysicsWorld : public SceneSystem {
public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Bodies move once a frame, and a frame can be longer than a body is thick: a body that
  // moved at most this far since the last step is swept along its path, so it cannot pass
  // through another between two steps. A longer jump is a placement (a pooled object handed
  // out, a floor tile moved ahead) and is tested where it lands. 0 turns sweeping off.
  float maxSweepDistance = 25.0f;  // world units per step: 60 units/s over the longest frame (1/3 s) is 20
  // A turn that moves no point of a box further than this is taken as done at the start
  // of the step; a very large value stops following turns at all.
  float turnTolerance = 0.05f;  // world units

  void OnFixedStep(float dt) override;

  size_t bodyCount() const { return bodyCount_; }            // live bodies, enabled or not
  size_t contactCount() const { return touching_.size(); }   // pairs in contact after the last step
  size_t unchangedSteps() const { return unchangedSteps_; }  // steps that found nothing to redo

private:
  friend class BoxBody;

  // What a top-level body's pose is made from.
  struct Inputs {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec3 center;
    glm::vec3 size;
  };
  struct Slot {
    BoxBody* body = nullptr;  // null: free
    SceneObject* object = nullptr;
    uint32_t serial = 0;
    uint32_t generation = 0;  // bumped whenever the body leaves play, so its old pairs are known stale
    bool inPlay = false;      // enabled with a usable box: takes part in contacts
    bool listed = false;      // has an entry in sweepOrder_ (kept across a free and a reuse)
    bool invalidReported = false;
    bool placed = false;      // new, back or jumped this step: never swept
    float turnReach = 0.0f;   // how far its turn since the last step moved a point of it; 0: no turn to follow
    bool inputsKept = false;  // `inputs` are a top-level object's, as of the last pose
    Inputs inputs{};
    BoxBody::Pose pose{};       // what box was made from
    OrientedBox box;            // as of this step
    glm::vec3 motion{0.0f};     // centre travel since the last step; 0 after a placement
    glm::vec3 boundsMin{0.0f};  // this step's bounds, widened along the motion and the turn
    glm::vec3 boundsMax{0.0f};
  };
  // One entry of the sweep: a body's bounds, packed for the walk.
  struct Extent {
    float minZ, maxZ, minX, maxX, minY, maxY;
    uint32_t slot;
  };
  struct Pair {
    uint64_t order;  // serials of both bodies, lower first
    uint32_t slotA, slotB;
    uint32_t generationA, generationB;
    float entry;       // when in the step the pair first touched (0: start, 1: end)
    bool passThrough;  // met only along the path: apart again at the end of the step
    bool dropped;      // its enter could not be delivered: not counted as touching
  };
  struct Event {
    uint32_t slotA, slotB;
    uint32_t generationA, generationB;
    uint32_t pair;  // index in current_ (enters only)
    bool enter;
  };

  void Register(BoxBody& body);
  void Unregister(BoxBody& body);

  void SyncBodies();
  void SyncBody(uint32_t index);
  void LeavePlay(Slot& slot);
  static void Still(Slot& slot);
  static bool SamePose(const BoxBody::Pose& a, const BoxBody::Pose& b);
  static bool SameInputs(const Inputs& kept, const Transform& t, const BoxBody& body);
  static void KeepInputs(Slot& slot, bool topLevel);
  void SortAlongTrack();
  void FindContacts();
  void TestPair(uint32_t ia, uint32_t ib);
  bool TurnsMeet(uint32_t ia, uint32_t ib, float* entry) const;
  void AddTouching(uint32_t slotA, uint32_t slotB, float entry, bool passThrough);
  bool WasTouching(const Slot& a, const Slot& b) const;
  void CollectChanges();
  void Deliver();
  bool Current(uint32_t slot, uint32_t generation) const;

  Scene& scene_;
  std::vector<Slot> slots_;
  std::vector<OrientedBox> previous_;  // by slot: its box as of the last step, kept while it turns
  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> sweepOrder_;  // slots in play, sorted by the low z of their bounds as of the last step
  std::vector<Extent> extents_;       // this step's, in sweep order
  size_t bodyCount_ = 0;
  uint32_t nextSerial_ = 0;
  bool delivering_ = false;
  bool changed_ = true;  // something since the last step may change its contacts
  size_t unchangedSteps_ = 0;

  std::vector<Pair> touching_;  // after the last step, sorted by order
  std::vector<Pair> current_;   // being found this step
  std::vector<Event> events_;   // in delivery order
  std::vector<Event> enters_;   // this step's, before they join events_
};

}  // namespace engine
