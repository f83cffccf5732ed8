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

  // Asked from a contact-enter callback: where `object`'s body stood when the pair began
  // to touch along this step's paths, as the offset of its centre from where it stands
  // now. Zero for a body that did not move or was placed this step, and outside an enter
  // (an exit, or no delivery under way).
  glm::vec3 EntryOffset(const SceneObject& object) const;

  size_t bodyCount() const { return bodyCount_; }            // live bodies, enabled or not
  size_t contactCount() const { return touching_.size(); }   // pairs in contact after the last step
  size_t unchangedSteps() const { return unchangedSteps_; }  // steps that found nothing to redo

private:
  friend class BoxBody;

  // The bodies are kept by slot as parallel arrays, one per use, so that each pass of the
  // step reads only what it needs: the check for a moved body reads a slot's flags and
  // inputs, the pose and box are read and written only for a body that moved, the bounds
  // only by the sort. The pair tests read none of them: the sort gathers what they need
  // into `movers_`, in sweep order, so the pairs of a body are tested against its
  // neighbours in memory as on the track.
  enum Flag : uint8_t {
    kInPlay = 1,  // enabled with a usable box: takes part in contacts
    kListed = 2,  // has an entry in sweepOrder_ (kept across a free and a reuse)
    kInvalidReported = 4,
    kPlaced = 8,       // new, back or jumped this step: never swept
    kInputsKept = 16,  // inputs_ are a top-level object's, as of the last pose
  };
  // What a top-level body's pose is made from.
  struct Inputs {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec3 center;
    glm::vec3 size;
  };
  struct Path {
    glm::vec3 motion;  // centre travel since the last step; 0 after a placement
    float turnReach;   // how far its turn since the last step moved a point of it; 0: no turn to follow
  };
  struct Bounds {
    glm::vec3 min, max;  // this step's, widened along the motion and the turn
  };
  // One entry of the sweep: a body's bounds, packed for the walk. 32 bytes, so that the
  // sort copies an entry as two whole halves, never stored and read back in parts.
  struct alignas(16) Extent {
    float minZ, maxZ, minX, maxX, minY, maxY;
    uint32_t slot;
  };
  // What the pair test reads of a body, in sweep order.
  struct Mover {
    OrientedBox box;
    glm::vec3 motion;
    float turnReach;
    float inner;  // the radius of the ball inside the box: its least half extent
    const SceneObject* object;
    uint32_t slot, serial, generation;
    bool placed;
  };
  struct Pair {
    uint64_t order;  // serials of both bodies, lower first
    uint32_t slotA, slotB;
    uint32_t generationA, generationB;
    float entry;       // when in the step the pair first touched (0: start, 1: end)
    bool passThrough;  // met only along the path: apart again at the end of the step
    bool fresh;        // not touching at the last step: an enter
    bool dropped;      // its enter could not be delivered: not counted as touching
    bool kept;         // (of the last step's) still touching this step
  };
  struct Event {
    uint32_t slotA, slotB;
    uint32_t generationA, generationB;
    uint32_t pair;  // in current_ for an enter, in touching_ for an exit
    bool enter;
  };

  void Register(BoxBody& body);
  void Unregister(BoxBody& body);

  void SyncBodies();
  void SyncBody(uint32_t index);
  void LeavePlay(uint32_t index);
  void Still(uint32_t index);
  static bool SamePose(const BoxBody::Pose& a, const BoxBody::Pose& b);
  static bool SameInputs(const Inputs& kept, const Transform& t, const BoxBody& body);
  void KeepInputs(uint32_t index, bool topLevel);
  void SortAlongTrack();
  void FindContacts();
  void TestPair(const Mover& a, const Mover& b);
  bool TurnsMeet(const Mover& a, const Mover& b, float* entry) const;
  Pair* LastTouching(const Mover& lower, const Mover& higher);
  void CollectChanges();
  void Deliver();
  void GroupTouching();
  bool Current(uint32_t slot, uint32_t generation) const;

  Scene& scene_;
  // By slot.
  std::vector<BoxBody*> bodies_;  // null: free
  std::vector<const SceneObject*> objects_;
  std::vector<uint32_t> serials_;
  std::vector<uint32_t> generations_;  // bumped whenever the body leaves play, so its old pairs are known stale
  std::vector<uint8_t> flags_;
  std::vector<Inputs> inputs_;
  std::vector<BoxBody::Pose> poses_;   // what boxes_ were made from
  std::vector<OrientedBox> boxes_;     // as of this step
  std::vector<OrientedBox> previous_;  // as of the last step, kept while it turns
  std::vector<Path> paths_;
  std::vector<Bounds> bounds_;

  std::vector<uint32_t> freeSlots_;
  std::vector<uint32_t> sweepOrder_;  // slots in play, sorted by the low z of their bounds as of the last step
  std::vector<Extent> extents_;       // this step's, in sweep order
  std::vector<Mover> movers_;         // this step's, in sweep order
  std::vector<uint32_t> candidates_;  // of one body in the walk: sweep positions whose bounds overlap its own
  size_t bodyCount_ = 0;
  uint32_t nextSerial_ = 0;
  bool delivering_ = false;
  // The enter being delivered, for EntryOffset; entering_ false outside one.
  bool entering_ = false;
  uint32_t enteringA_ = 0, enteringB_ = 0;
  float enteringAt_ = 0.0f;
  bool changed_ = true;  // something since the last step may change its contacts
  size_t unchangedSteps_ = 0;

  std::vector<Pair> touching_;          // after the last step, grouped by slotA
  std::vector<uint32_t> touchingFrom_;  // by slot: where its group in touching_ begins (and the next's, its end)
  std::vector<Pair> current_;           // being found this step
  std::vector<Event> events_;           // in delivery order
  std::vector<Event> enters_;           // this step's, before they join events_
};

}  // namespace engine
