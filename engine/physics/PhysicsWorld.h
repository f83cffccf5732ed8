#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/OrientedBox.h"
#include "engine/scene/Scene.h"

class btCollisionDispatcher;
class btCollisionWorld;
class btDbvtBroadphase;
class btDefaultCollisionConfiguration;

namespace engine {

class BoxBody;

// The collision world of a scene: Bullet for collision only (no dynamics), with a
// dynamic-tree broadphase. Each physics step it
//   1. moves every live, enabled body to its object's world box,
//   2. takes the broadphase's candidate pairs and tests them as oriented boxes (along the
//      path a body moved since the last step, for a pair that was not touching yet),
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
  // How the broadphase's candidate pairs are tested. Bullet's own box-box narrowphase is
  // kept to measure against; it is discrete only (no sweeping) and several times slower.
  enum class ContactTest { OrientedBoxes, BulletNarrowphase };

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  ContactTest contactTest = ContactTest::OrientedBoxes;
  // Bodies move once a frame, and a frame can be longer than a body is thick: a body that
  // moved at most this far since the last step is swept along its path, so it cannot pass
  // through another between two steps. A longer jump is a placement (a pooled object handed
  // out, a floor tile moved ahead) and is tested where it lands. 0 turns sweeping off.
  float maxSweepDistance = 25.0f;  // world units per step: 60 units/s over the longest frame (1/3 s) is 20
  // A turn that moves no point of a box further than this is taken as done at the start
  // of the step; a very large value stops following turns at all.
  float turnTolerance = 0.05f;  // world units

  void OnFixedStep(float dt) override;

  size_t bodyCount() const { return bodyCount_; }           // live bodies, enabled or not
  size_t contactCount() const { return touching_.size(); }  // pairs in contact after the last step
  // Bullet's world with every body in play placed as of the last step, for queries.
  btCollisionWorld& collisionWorld();

private:
  friend class BoxBody;

  struct Slot {
    BoxBody* body = nullptr;  // null: free
    SceneObject* object = nullptr;
    uint32_t serial = 0;
    uint32_t generation = 0;  // bumped whenever the body leaves the broadphase, so its old pairs are known stale
    bool inBroadphase = false;
    bool invalidReported = false;
    int collisionFlags = 0;
    OrientedBox box;            // as of this step
    glm::vec3 motion{0.0f};     // centre travel since the last step; 0 after a placement
    bool placed = false;        // new, back or jumped this step: never swept
    float turnReach = 0.0f;     // how far its turn since the last step moved a point of it; 0: no turn to follow
    glm::vec3 boundsMin{0.0f};  // this step's bounds, widened along the motion
    glm::vec3 boundsMax{0.0f};
    glm::vec3 fatMin{0.0f};  // what the broadphase holds: the bounds with room to move
    glm::vec3 fatMax{-1.0f};
  };
  struct Pair {
    uint64_t order;  // serials of both bodies, lower first
    uint32_t slotA, slotB;
    uint32_t generationA, generationB;
    float entry;   // when in the step the pair first touched (0: start, 1: end)
    bool dropped;  // its enter could not be delivered: not counted as touching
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
  void PlaceInBullet(const Slot& slot);
  void ForgetBroadphaseRoom();
  void AddToBroadphase(Slot& slot);
  void RemoveFromBroadphase(Slot& slot);
  void FindContactsAsBoxes();
  void FindContactsWithBullet();
  void AddTouching(uint32_t slotA, uint32_t slotB, float entry);
  bool WasTouching(const Slot& a, const Slot& b) const;
  bool TurnsMeet(uint32_t ia, uint32_t ib, float* entry) const;
  void CollectChanges();
  void Deliver();
  bool Current(uint32_t slot, uint32_t generation) const;

  Scene& scene_;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btCollisionWorld> world_;

  std::vector<Slot> slots_;
  std::vector<OrientedBox> previous_;  // by slot: its box as of the last step, kept while it turns
  std::vector<uint32_t> freeSlots_;
  size_t bodyCount_ = 0;
  uint32_t nextSerial_ = 0;
  ContactTest lastTest_ = ContactTest::OrientedBoxes;
  bool delivering_ = false;

  std::vector<Pair> touching_;  // after the last step, sorted by order
  std::vector<Pair> current_;   // being found this step
  std::vector<Event> events_;   // in delivery order
  std::vector<Event> enters_;   // this step's, before they join events_
};

}  // namespace engine
