#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/BoxBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/FrameLoop.h"

using namespace engine;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

// Writes "label+other" for every contact enter and "label-other" for every exit.
class ContactLog : public Component {
public:
  ContactLog(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnContactEnter(SceneObject& other) override {
    journal_.push_back(label_ + "+" + other.name);
    if (onEnter) onEnter(other);
  }
  void OnContactExit(SceneObject& other) override { journal_.push_back(label_ + "-" + other.name); }

  std::function<void(SceneObject&)> onEnter;

private:
  std::vector<std::string>& journal_;
  std::string label_;
};

// Moves its object at a constant velocity in the per-frame call, as the game's actors move.
class Mover : public Component {
public:
  explicit Mover(glm::vec3 v) : velocity(v) {}
  void Update() override { transform().localPosition += velocity * scene().time.deltaTime; }
  glm::vec3 velocity;  // units per second
};

glm::quat AboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

class Contacts : public ::testing::Test {
protected:
  // A box body with a ContactLog labelled with the object's name.
  SceneObject* Body(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                    SceneObject* parent = nullptr) {
    SceneObject* object = scene.CreateObject(name, parent);
    object->transform.localPosition = position;
    object->Add<BoxBody>()->size = size;
    Listen(*object);
    return object;
  }
  ContactLog* Listen(SceneObject& object) { return object.Add<ContactLog>(journal, object.name); }
  void Step(int count = 1) {
    for (int i = 0; i < count; ++i) loop.Frame(Time::kFixedDeltaTime);  // one physics step per frame
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }
  // Case i expects a contact between "<a>i" and "<b>i" (as heard by the first) or none.
  template <typename Case, size_t N>
  static void ExpectEach(const std::vector<std::string>& seen, const Case (&cases)[N], const char* a, const char* b) {
    for (size_t i = 0; i < N; ++i) {
      const std::string expected = a + std::to_string(i) + "+" + b + std::to_string(i);
      if (cases[i].contact) {
        EXPECT_THAT(seen, Contains(expected)) << cases[i].name;
      } else {
        EXPECT_THAT(seen, Not(Contains(expected))) << cases[i].name;
      }
    }
  }

  Scene scene;
  FrameLoop loop{scene};
  PhysicsWorld& physics = scene.System<PhysicsWorld>();
  std::vector<std::string> journal;
};

TEST_F(Contacts, EnterOnceWhileOverlappingAndExitOnceOnLeavingForBothObjects) {
  // Trigger or not, every overlapping pair is a contact for both of its objects.
  const bool triggers[][2] = {{false, false}, {true, false}, {true, true}};
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 3; ++i) {
    const float lane = 100.0f * static_cast<float>(i);
    Body("z" + std::to_string(i), {lane, 0, 0})->Find<BoxBody>()->isTrigger = triggers[i][0];
    movers.push_back(Body("b" + std::to_string(i), {lane + 3, 0, 0}));
    movers.back()->Find<BoxBody>()->isTrigger = triggers[i][1];
  }
  Step();
  EXPECT_THAT(Take(), IsEmpty());

  for (SceneObject* b : movers) b->transform.localPosition.x -= 2.5f;
  Step(3);
  EXPECT_THAT(Take(), ElementsAre("z0+b0", "b0+z0", "z1+b1", "b1+z1", "z2+b2", "b2+z2")) << "once, while they overlap";

  for (SceneObject* b : movers) b->transform.localPosition.x += 2.5f;
  Step(2);
  EXPECT_THAT(Take(), ElementsAre("z0-b0", "b0-z0", "z1-b1", "b1-z1", "z2-b2", "b2-z2"));
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(Contacts, RotatedBoxesTouchOnlyAsOrientedBoxes) {
  struct Case {
    const char* name;
    glm::vec3 position;  // of the turned box, beside a unit box at the origin
    glm::vec3 size;
    float yaw;  // degrees about y
    bool contact;
  };
  const Case cases[] = {
      {"a corner of a box turned 45 degrees reaches in", {1.2f, 0, 0}, glm::vec3(1), 45, true},
      {"a turned box just beside: a broadphase pair, no contact", {1.22f, 0, 0}, glm::vec3(1), 45, false},
      {"on the diagonal: the bounds overlap, the boxes do not", {1.1f, 0, 1.1f}, glm::vec3(1), 45, false},
      {"a long thin box reaches in only when turned", {1.2f, 0, 1.2f}, {4, 0.2f, 0.2f}, -45, true},
      {"the same box unturned", {1.2f, 0, 1.2f}, {4, 0.2f, 0.2f}, 0, false},
  };
  std::vector<SceneObject*> made;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const glm::vec3 lane(100.0f * static_cast<float>(i), 0, 0);
    made.push_back(Body("u" + std::to_string(i), lane));
    made.push_back(Body("r" + std::to_string(i), lane + cases[i].position, cases[i].size));
    made.back()->transform.localRotation = AboutY(cases[i].yaw);
  }
  Step();
  const std::vector<std::string> seen = Take();
  ExpectEach(seen, cases, "u", "r");
  for (SceneObject* o : made) o->SetSwitchedOn(false);
  Step();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(Contacts, ABodyThatLeavesDropsItsPairsWithoutAnExitAndCanEnterAgain) {
  struct Way {
    const char* name;
    std::function<void(SceneObject&)> leave;
    std::function<void(SceneObject&)> comeBack;  // none: the object is gone
  };
  const Way ways[] = {
      {"body disabled", [](SceneObject& b) { b.Find<BoxBody>()->enabled = false; },
       [](SceneObject& b) { b.Find<BoxBody>()->enabled = true; }},
      {"object deactivated", [](SceneObject& b) { b.SetSwitchedOn(false); },
       [](SceneObject& b) { b.SetSwitchedOn(true); }},
      {"parent deactivated", [](SceneObject& b) { b.parent()->SetSwitchedOn(false); },
       [](SceneObject& b) { b.parent()->SetSwitchedOn(true); }},
      {"object destroyed", [this](SceneObject& b) { scene.Destroy(&b); }, nullptr},
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    const Way& way = ways[i];
    const float lane = 100.0f * static_cast<float>(i);
    SceneObject* a = Body("a", {lane, 0, 0});
    SceneObject* parent = scene.CreateObject("parent");
    parent->transform.localPosition = {lane, 0, 0};
    SceneObject* b = Body("b", {0.5f, 0, 0}, glm::vec3(1), parent);
    Step();
    EXPECT_THAT(Take(), ElementsAre("a+b", "b+a")) << way.name;

    way.leave(*b);
    Step(2);
    EXPECT_THAT(Take(), IsEmpty()) << way.name << ": no exit";

    if (way.comeBack) {
      way.comeBack(*b);
    } else {
      Body("b", {0.5f, 0, 0}, glm::vec3(1), parent);  // a new one in its place
    }
    Step();
    EXPECT_THAT(Take(), ElementsAre("a+b", "b+a")) << way.name << ": enters again";
    a->SetSwitchedOn(false);
    parent->SetSwitchedOn(false);
    Step();
    Take();
  }

  // Out of play and back before the next step (a pooled object handed out again at once):
  // the old contact ended silently and a new one begins.
  Body("a", {1000, 0, 0});
  SceneObject* b = Body("b", {1000.5f, 0, 0});
  Step();
  Take();
  b->SetSwitchedOn(false);
  b->SetSwitchedOn(true);
  Step();
  EXPECT_THAT(Take(), ElementsAre("a+b", "b+a"));
}

TEST_F(Contacts, OnlyLiveEnabledComponentsOfTheBodysOwnObjectHear) {
  SceneObject* parent = scene.CreateObject("parent");
  Listen(*parent);
  SceneObject* b = Body("b", {0.5f, 0, 0}, glm::vec3(1), parent);
  b->Add<ContactLog>(journal, "b-disabled")->enabled = false;
  Listen(*b->AddChild("child"));
  SceneObject* a = Body("a", {0, 0, 0});
  a->Add<BoxBody>()->center = {-0.6f, 0, 0};  // overlaps a's other body only: no contact with itself
  Step();
  EXPECT_THAT(Take(), ElementsAre("b+a", "a+b"));
}

TEST_F(Contacts, ABodyLeftByAnEarlierCallbackOfTheStepHearsNothingMore) {
  // z touches p and q in the same step; on entering p, z's handler takes q out of play.
  struct Way {
    const char* name;
    std::function<void(Scene&, SceneObject&)> takeOut;
  };
  const Way ways[] = {
      {"deactivated", [](Scene&, SceneObject& q) { q.SetSwitchedOn(false); }},
      {"destroyed at once", [](Scene& s, SceneObject& q) { s.DestroyAtOnce(&q); }},
      {"body disabled", [](Scene&, SceneObject& q) { q.Find<BoxBody>()->enabled = false; }},
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    const float lane = 100.0f * static_cast<float>(i);
    SceneObject* z = Body("z", {lane, 0, 0}, glm::vec3(3));
    SceneObject* p = Body("p", {lane, 0, 0});
    SceneObject* q = Body("q", {lane + 0.5f, 0, 0});
    const Way& way = ways[i];
    z->Find<ContactLog>()->onEnter = [&, q](SceneObject& other) {
      if (other.name == "p") way.takeOut(scene, *q);
    };
    Step();
    EXPECT_THAT(Take(), ElementsAre("z+p", "p+z")) << way.name << ": the pairs (z, q) and (p, q) are skipped";
    z->SetSwitchedOn(false);
    p->SetSwitchedOn(false);
  }

  // A contact skipped that way begins at the next step if the body is back by then.
  SceneObject* z = Body("z", {300, 0, 0}, glm::vec3(3));
  Body("p", {300, 0, 0});
  BoxBody* q = Body("q", {300, 0, 1.2f})->Find<BoxBody>();
  z->Find<ContactLog>()->onEnter = [q](SceneObject& other) {
    if (other.name == "p") q->enabled = false;
  };
  Step();
  EXPECT_THAT(Take(), ElementsAre("z+p", "p+z"));
  q->enabled = true;
  Step();
  EXPECT_THAT(Take(), ElementsAre("z+q", "q+z"));
  z->SetSwitchedOn(false);

  // Within one pair, a handler that deactivates its own object (a bullet going back to its
  // pool) does not keep the other object from hearing of the same contact.
  SceneObject* bullet = Body("bullet", {500, 0, 0});
  bullet->Find<ContactLog>()->onEnter = [bullet](SceneObject&) { bullet->SetSwitchedOn(false); };
  bullet->Add<ContactLog>(journal, "bullet-later");
  Body("robot", {500.5f, 0, 0});
  Step();
  EXPECT_THAT(Take(), ElementsAre("bullet+robot", "robot+bullet"));
}

TEST_F(Contacts, SeveralChangesInOneStepComeExitsFirstThenEntersByWhenTheyBegan) {
  Body("zone", {0, 0, 0}, {10, 1, 1});
  SceneObject* e = Body("e", {-4, 0, 6});
  SceneObject* c = Body("c", {0, 0, 40});
  SceneObject* a = Body("a", {2, 0, 0});
  Body("b", {-2, 0, 0});
  SceneObject* d = Body("d", {0, 0, 30});
  Step();
  EXPECT_THAT(Take(), ElementsAre("zone+a", "a+zone", "zone+b", "b+zone"));

  d->transform.localPosition = {4, 0, 0};  // jumps: there from the start of the step, as c is
  a->transform.localPosition = {2, 0, -20};
  c->transform.localPosition = {0, 0, 0};
  e->transform.localPosition = {-4, 0, 0};  // slides in: meets the zone late in the step
  Step();
  EXPECT_THAT(Take(), ElementsAre("zone-a", "a-zone", "zone+c", "c+zone", "zone+d", "d+zone", "zone+e", "e+zone"));
}

// The pairs that began, in the order they were delivered, each named by its two objects in
// name order.
std::vector<std::string> EnteredPairs(const std::vector<std::string>& journal) {
  std::vector<std::string> pairs;
  for (const std::string& line : journal) {
    const size_t plus = line.find('+');
    if (plus == std::string::npos) continue;
    std::string a = line.substr(0, plus), b = line.substr(plus + 1);
    if (b < a) std::swap(a, b);
    const std::string pair = a + "/" + b;
    if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end()) pairs.push_back(pair);
  }
  return pairs;
}

// One long step carries a bullet through a zone and the shield into the body behind. The
// contacts arrive in the order the bullet met them, whichever body was made first; the
// order of making only settles contacts that begin at the same moment.
TEST_F(Contacts, NewContactsComeInTheOrderTheyHappenWhateverTheOrderOfMaking) {
  struct Made {
    const char* name;
    glm::vec3 position;
    glm::vec3 size;
  };
  const Made bodies[] = {
      {"body", {0, 1, 0}, {0.8f, 2, 0.8f}},   {"shield", {0, 1.2f, 1.3f}, {3, 2.4f, 0.4f}},
      {"zone", {0, 1, 2.5f}, {30, 10, 0.5f}}, {"near", {0, 1, 5}, glm::vec3(1)},  // where the bullet starts
      {"far", {0, 1, 30}, glm::vec3(1)},  // placed where the bullet stands at the end
  };
  for (const bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "made in reverse" : "made in order");
    const float lane = reversed ? 100.0f : 0.0f;
    std::vector<SceneObject*> made;
    for (size_t k = 0; k < std::size(bodies); ++k) {
      const Made& m = bodies[reversed ? std::size(bodies) - 1 - k : k];
      made.push_back(Body(m.name, m.position + glm::vec3(lane, 0, 0), m.size));
    }
    SceneObject* bullet = Body("bullet", {lane, 1.2f, 5}, glm::vec3(0.6f));
    SceneObject* far = *std::find_if(made.begin(), made.end(), [](SceneObject* o) { return o->name == "far"; });
    Step();
    EXPECT_THAT(EnteredPairs(Take()), ElementsAre("bullet/near"));

    bullet->transform.localPosition.z = 0.2f;
    far->transform.localPosition = {lane, 1, 0.2f};  // a jump: it is simply there, from the start
    Step();
    EXPECT_THAT(EnteredPairs(Take()),
                ElementsAre("body/far", "bullet/far", "bullet/zone", "bullet/shield", "body/bullet"));
    for (SceneObject* o : made) o->SetSwitchedOn(false);
    bullet->SetSwitchedOn(false);
  }
}

// A body that jumps (a pooled object handed out, a tile moved far ahead) was never on the
// way there: another body's path across its new spot is no contact.
TEST_F(Contacts, ABodyPlacedThisStepMeetsOnlyWhatIsWhereItLands) {
  struct Way {
    const char* name;
    std::function<void(SceneObject&)> place;  // puts the box at z = 420 this step
  };
  const Way ways[] = {
      {"wraps far ahead", [](SceneObject& box) { box.transform.localPosition.z += 420; }},
      {"handed out by a pool",
       [](SceneObject& box) {
         box.SetSwitchedOn(false);
         box.transform.localPosition.z += 420;
         box.SetSwitchedOn(true);
       }},
      {"made there", [this](SceneObject& box) { Body("made", box.transform.localPosition + glm::vec3(0, 0, 420)); }},
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    SCOPED_TRACE(ways[i].name);
    const float lane = 100.0f * static_cast<float>(i);
    SceneObject* box = Body("box", {lane, 0, 0});
    SceneObject* mover = Body("mover", {lane, 0, 416});
    Step();
    ways[i].place(*box);
    mover->transform.localPosition.z += 6;  // swept from 416 to 422, across 420
    Step(2);
    EXPECT_THAT(Take(), IsEmpty());
    box->SetSwitchedOn(false);
    mover->SetSwitchedOn(false);
    if (SceneObject* made = scene.Find("made")) made->SetSwitchedOn(false);
  }
}

TEST_F(Contacts, BodiesMadeOrMovedByACallbackCountFromTheNextStep) {
  SceneObject* zone = Body("zone", {0, 0, 0}, glm::vec3(3));
  Body("p", {0, 0, 0});
  SceneObject* far = Body("far", {50, 0, 0});
  zone->Find<ContactLog>()->onEnter = [&](SceneObject& other) {
    if (other.name != "p") return;
    Body("made", {0.5f, 0, 0});
    far->transform.localPosition = {0, 0, 0};
  };
  Step();
  EXPECT_THAT(Take(), ElementsAre("zone+p", "p+zone"));
  Step();
  EXPECT_THAT(Take(), ElementsAre("zone+far", "far+zone", "zone+made", "made+zone", "p+far", "far+p", "p+made",
                                  "made+p", "far+made", "made+far"));
}

// The game's bullets move 0.67 units a frame outbound and 2 units deflected (20 and 60 units a
// second at 30 frames a second), and physics steps every 0.02 s. A 0.5 bullet and a 0.5 thick
// shield overlap over only 1 unit of travel, which a 2-unit frame can jump over.
TEST_F(Contacts, FastBulletsCrossingTheShieldBetweenFramesAreCaught) {
  int lane = 0;
  auto caught = [&](float speed) {
    int count = 0;
    for (int phase = 0; phase < 10; ++phase) {
      const float x = 10.0f * static_cast<float>(lane++);
      const float start = static_cast<float>(phase) * speed / 30.0f / 10.0f;  // spread over one frame's travel
      SceneObject* shield = Body("shield", {x, 1, 10}, {3, 3, 0.5f});
      SceneObject* bullet = Body("bullet", {x, 1.5f, start}, glm::vec3(0.5f));
      bullet->Add<Mover>(glm::vec3(0, 0, speed));
      while (bullet->transform.localPosition.z < 14) loop.Frame(1.0f / 30);
      const std::vector<std::string> seen = Take();
      const auto enters = std::count(seen.begin(), seen.end(), "shield+bullet");
      const auto exits = std::count(seen.begin(), seen.end(), "shield-bullet");
      EXPECT_EQ(enters, exits) << "speed " << speed << " phase " << phase;
      count += enters == 1;
      shield->SetSwitchedOn(false);
      bullet->SetSwitchedOn(false);
    }
    return count;
  };
  EXPECT_EQ(caught(20), 10);
  EXPECT_EQ(caught(60), 10);
  physics.maxSweepDistance = 0;
  EXPECT_LT(caught(60), 10) << "the plain test alone misses some: the sweep is what catches them";
}

// Within one step the shield can swing right across a bullet (the stick flicked from side
// to side) and, in the longest frame (1/3 s), a bullet sent back at 60 units a second moves
// 20 units: both meet what they crossed, though neither touches it before or after.
TEST_F(Contacts, ATurnOrALongMoveWithinOneStepMeetsWhatItCrossed) {
  struct Case {
    const char* name;
    float fromYaw, toYaw;  // the shield's pivot, degrees about y
    glm::vec3 bullet;      // where the bullet stands, from the pivot
    float bulletTravel;    // along z within the step
    bool met;
    float arm = 1.3f;  // the shield's centre from the pivot
  };
  const Case cases[] = {
      {"swung across a bullet", -60, 60, {0, 0, 1.3f}, 0, true},
      {"swung the other way", 60, -60, {0, 0, 1.3f}, 0, true},
      {"swung short of it", -80, -60, {0, 0, 1.3f}, 0, false},
      {"swung past a bullet beyond its reach", -60, 60, {0, 0, 2.7f}, 0, false},
      {"swung across a moving bullet", -60, 60, {0, 0, 1.3f}, 0.5f, true},
      {"turned about its own centre across a bullet", 0, -90, {0.85f, 0, 0.85f}, 0, true, 0},
      {"turned about its own centre the other way", 0, 90, {0.85f, 0, 0.85f}, 0, false, 0},
      {"a bullet 20 units through the shield", 0, 0, {0, 0, 10}, 20, true},
      {"a bullet 20 units beside the shield", 0, 0, {3, 0, 10}, 20, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const glm::vec3 lane(100.0f * static_cast<float>(i), 0, 0);
    SceneObject* pivot = scene.CreateObject("pivot");
    pivot->transform.localPosition = lane;
    pivot->transform.localRotation = AboutY(c.fromYaw);
    Body("shield", {0, 0, c.arm}, {3, 2.4f, 0.4f}, pivot);
    SceneObject* bullet = Body("bullet", lane + c.bullet - glm::vec3(0, 0, c.bulletTravel), glm::vec3(0.6f));
    Step();
    ASSERT_THAT(Take(), IsEmpty());
    pivot->transform.localRotation = AboutY(c.toYaw);
    bullet->transform.localPosition.z += c.bulletTravel;
    Step(2);
    if (c.met) {
      EXPECT_THAT(Take(), ElementsAre("shield+bullet", "bullet+shield", "shield-bullet", "bullet-shield"));
    } else {
      EXPECT_THAT(Take(), IsEmpty());
    }
    pivot->SetSwitchedOn(false);
    bullet->SetSwitchedOn(false);
  }
}

// An enter tells each side where its body stood when the pair began to touch along the
// step's paths: a deflection after a long frame starts there, not at the end of the move.
TEST_F(Contacts, AnEnterTellsWhereEachBodyStoodWhenThePairBeganToTouch) {
  struct Case {
    const char* name;
    glm::vec3 bulletFrom, bulletTo;  // the 0.5 box, from the wall's centre
    glm::vec3 wallTravel;            // the 0.4-thick wall's move within the step
    float bulletAtEntry;             // z of the bullet's centre, from the wall's start, when they met
    float wallAtEntry;               // z of the wall's centre, from its start, when they met
  };
  const Case cases[] = {
      {"a bullet 10 units through a still wall", {0, 0, -5}, {0, 0, 5}, {0, 0, 0}, -0.45f, 0},
      {"a bullet and a wall closing on each other", {0, 0, -5}, {0, 0, 5}, {0, 0, -4}, -1.75f, -1.3f},
      {"a bullet stopping inside the wall", {0, 0, -3}, {0, 0, 0}, {0, 0, 0}, -0.45f, 0},
      {"a bullet placed onto the wall (a jump past the sweep)", {0, 0, -40}, {0, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    const glm::vec3 lane(100.0f * static_cast<float>(i), 0, 0);
    SceneObject* wall = Body("wall", lane, {3, 3, 0.4f});
    SceneObject* bullet = Body("bullet", lane + c.bulletFrom, glm::vec3(0.5f));
    Step();
    ASSERT_THAT(Take(), IsEmpty());
    std::map<std::string, float> atEntry;  // the z each side heard, from the wall's start
    for (SceneObject* o : {wall, bullet})
      o->Find<ContactLog>()->onEnter = [&, o](SceneObject&) {
        atEntry[o->name] = o->transform.position().z + physics.EntryOffset(*o).z - lane.z;
      };
    bullet->transform.localPosition = lane + c.bulletTo;
    wall->transform.localPosition += c.wallTravel;
    Step();
    EXPECT_NEAR(atEntry["bullet"], c.bulletAtEntry, 1e-3f);
    EXPECT_NEAR(atEntry["wall"], c.wallAtEntry, 1e-3f);
    EXPECT_EQ(physics.EntryOffset(*bullet), glm::vec3(0.0f)) << "only while an enter is delivered";
    Take();
    wall->SetSwitchedOn(false);
    bullet->SetSwitchedOn(false);
  }
}

// A shield swung across a bullet in one step met it part of the way round its arc.
TEST_F(Contacts, AnEnterAlongATurnTellsWhereOnTheArcTheBodyWas) {
  SceneObject* pivot = scene.CreateObject("pivot");
  pivot->transform.localRotation = AboutY(-80);
  SceneObject* shield = Body("shield", {0, 0, 1.3f}, {3, 2.4f, 0.4f}, pivot);
  Body("bullet", {0, 0, 1.3f}, glm::vec3(0.6f));
  Step();
  ASSERT_THAT(Take(), IsEmpty());
  glm::vec3 met(0.0f);
  shield->Find<ContactLog>()->onEnter = [&](SceneObject&) {
    met = shield->Find<BoxBody>()->WorldBox().center + physics.EntryOffset(*shield);
  };
  pivot->transform.localRotation = AboutY(60);
  Step();
  ASSERT_THAT(Take(), Contains("shield+bullet"));
  EXPECT_NEAR(glm::length(met), 1.3f, 1e-3f) << "on the arc about the pivot, not on the chord";
  EXPECT_LT(met.x, 0.0f) << "before it reached the bullet's middle";
  EXPECT_GT(met.x, 1.3f * std::sin(glm::radians(-80.0f)));
}

TEST_F(Contacts, AJumpLongerThanTheSweepIsAPlacementNotAPath) {
  // A floor tile moved 420 units ahead must not touch everything in between.
  Body("zone", {0, 0, 100}, {20, 10, 1});
  SceneObject* tile = Body("tile", {0, 0, 35}, {20, 1, 70});
  SceneObject* bullet = Body("bullet", {0, 0, 97}, glm::vec3(0.5f));
  Step();
  tile->transform.localPosition.z += 420;
  bullet->transform.localPosition.z += 6;  // a short move through the zone is swept
  Step(2);
  EXPECT_THAT(Take(), ElementsAre("zone+bullet", "bullet+zone", "zone-bullet", "bullet-zone"));
}

// Bodies jumping about (every move a placement, so a contact is exactly an overlap where
// they stand), switching off and on and leaving play, step after step: the world's contacts
// are always those that testing every pair finds.
TEST_F(Contacts, ContactsMatchTestingEveryPairWhileBodiesJumpSwitchAndLeave) {
  std::mt19937 random(3);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto somewhere = [&] { return glm::vec3(uniform(-4, 4), uniform(-1, 1), uniform(0, 100)); };
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 150; ++i) {
    boxes.push_back(Body("box", somewhere(), glm::vec3(uniform(0.3f, 2.5f), 1, uniform(0.3f, 2.5f))));
    boxes.back()->transform.localRotation = AboutY(uniform(0, 90));
  }
  for (int step = 0; step < 60; ++step) {
    for (SceneObject* box : boxes) {
      const float roll = uniform(0, 1);
      if (roll < 0.1f) {
        box->transform.localPosition.z += 200 * (box->transform.localPosition.z < 100 ? 1.0f : -1.0f);
      } else if (roll < 0.15f) {
        box->SetSwitchedOn(!box->switchedOn());
      } else if (roll < 0.2f) {
        box->Find<BoxBody>()->enabled = !box->Find<BoxBody>()->enabled;
      }
    }
    Step();
    size_t expected = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const BoxBody* a = boxes[i]->Find<BoxBody>();
      if (!a->isLiveAndEnabled()) continue;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const BoxBody* b = boxes[j]->Find<BoxBody>();
        expected += b->isLiveAndEnabled() && Overlap(a->WorldBox(), b->WorldBox());
      }
    }
    ASSERT_EQ(physics.contactCount(), expected) << "step " << step;
  }
  Take();
}

// The enters and exits heard, replayed, keep the same pairs in contact as testing every
// pair, while boxes slide, jump, switch and leave: every pair that overlaps, and besides
// only pairs whose slides met on the way and parted again (they exit at the next step).
TEST_F(Contacts, EntersAndExitsTrackEveryPairWhileBodiesSlideJumpAndSwitch) {
  std::mt19937 random(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<SceneObject*> boxes;
  std::map<std::string, size_t> index;
  for (int i = 0; i < 120; ++i) {
    const glm::vec3 at(uniform(-4, 4), uniform(-1, 1), uniform(0, 60));
    boxes.push_back(Body("b" + std::to_string(1000 + i), at, glm::vec3(uniform(0.6f, 2.5f), 1, 1)));
    boxes.back()->transform.localRotation = AboutY(uniform(0, 90));
    index[boxes.back()->name] = i;
  }
  auto live = [&](size_t i) { return boxes[i]->Find<BoxBody>()->isLiveAndEnabled(); };
  auto box = [&](size_t i) { return boxes[i]->Find<BoxBody>()->WorldBox(); };
  using Pair = std::pair<size_t, size_t>;
  std::set<Pair> heard;
  std::vector<OrientedBox> before(boxes.size());
  for (int step = 0; step < 80; ++step) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      before[i] = box(i);
      SceneObject& b = *boxes[i];
      const float roll = uniform(0, 1);
      if (roll < 0.05f) {  // a jump, too far to sweep
        b.transform.localPosition.z += b.transform.localPosition.z < 60 ? 100.0f : -100.0f;
      } else if (roll < 0.08f) {
        b.SetSwitchedOn(!b.switchedOn());
      } else if (roll < 0.11f) {
        b.Find<BoxBody>()->enabled = !b.Find<BoxBody>()->enabled;
      } else if (roll < 0.7f) {
        b.transform.localPosition += glm::vec3(uniform(-0.2f, 0.2f), 0, uniform(-0.2f, 0.2f));
      }
    }
    Step();
    // A body that left dropped its contacts unheard.
    std::erase_if(heard, [&](const Pair& p) { return !live(p.first) || !live(p.second); });
    for (const std::string& line : Take()) {
      const size_t at = line.find_first_of("+-");
      const size_t self = index.at(line.substr(0, at)), other = index.at(line.substr(at + 1));
      if (self > other) continue;  // each transition once, from the first of its two
      if (line[at] == '+') {
        EXPECT_TRUE(heard.emplace(self, other).second) << "entered twice: " << line << " at step " << step;
      } else {
        EXPECT_EQ(heard.erase({self, other}), 1u) << "exit without a contact: " << line << " at step " << step;
      }
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        if (!live(i) || !live(j)) continue;
        const OrientedBox a = box(i), b = box(j);
        if (Overlap(a, b)) {
          EXPECT_TRUE(heard.count({i, j}))
              << "unheard: " << boxes[i]->name << "/" << boxes[j]->name << " at step " << step;
        } else if (heard.count({i, j})) {
          const glm::vec3 slide = (b.center - before[j].center) - (a.center - before[i].center);
          EXPECT_TRUE(glm::length(slide) < 1.0f && SweptOverlap(a, b, slide))
              << "no exit: " << boxes[i]->name << "/" << boxes[j]->name << " at step " << step;
        }
      }
    }
  }
}

// Exits go in the order the pairs' bodies were made, wherever they stand along the track.
TEST_F(Contacts, TheExitsOfOneStepComeInTheOrderTheBodiesWereMade) {
  std::vector<SceneObject*> made;
  for (int i = 0; i < 4; ++i) made.push_back(Body("b" + std::to_string(i), {0, 0, 30.0f - 10.0f * i}));
  Body("zone", {0, 0, 15}, {1, 1, 40});
  Step();
  Take();
  for (SceneObject* b : made) b->transform.localPosition.x += 2.0f;
  Step();
  EXPECT_THAT(Take(),
              ElementsAre("b0-zone", "zone-b0", "b1-zone", "zone-b1", "b2-zone", "zone-b2", "b3-zone", "zone-b3"));
}

TEST_F(Contacts, TheBodyTakesItsObjectsWorldPlacementRotationAndScale) {
  // A unit box a (child of a parent) against a unit box b whose near face is at x = 0.7.
  struct Case {
    const char* name;
    bool contact;
    glm::vec3 scale{1.0f};  // a's own
    glm::vec3 parentScale{1.0f};
    glm::vec3 position{0.0f};  // a's, under the parent
    float parentYaw = 0;       // degrees about y
    float parentShift = 0;     // along x
    glm::vec3 center{0.0f};    // the body's
    glm::vec3 size{1.0f};
  };
  const Case cases[] = {
      {.name = "as placed", .contact = false},
      {.name = "object scale", .contact = true, .scale = {1.5f, 1, 1}},
      {.name = "negative scale", .contact = true, .scale = {-1.5f, 1, 1}},
      {.name = "parent scale", .contact = true, .parentScale = {1.5f, 1, 1}},
      {.name = "parent moved", .contact = true, .parentShift = 0.3f},
      {.name = "parent turned carries an offset child", .contact = true, .position = {0, 0, 0.3f}, .parentYaw = 90},
      {.name = "parent turned turns the scale", .contact = true, .scale = {1, 1, 1.5f}, .parentYaw = 90},
      {.name = "body centre", .contact = true, .center = {0.3f, 0, 0}},
      {.name = "body centre under a smaller scale", .contact = false, .scale = {0.5f, 1, 1}, .center = {0.3f, 0, 0}},
      {.name = "body size", .contact = true, .size = {1.6f, 1, 1}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const float lane = 100.0f * static_cast<float>(i);
    SceneObject* parent = scene.CreateObject("parent");
    parent->transform.localPosition = {c.parentShift, 0, lane};
    parent->transform.localRotation = AboutY(c.parentYaw);
    parent->transform.localScale = c.parentScale;
    SceneObject* a = Body("a" + std::to_string(i), c.position, c.size, parent);
    a->transform.localScale = c.scale;
    a->Find<BoxBody>()->center = c.center;
    Body("b" + std::to_string(i), {1.2f, 0, lane});
  }
  Step();
  const std::vector<std::string> seen = Take();
  ExpectEach(seen, cases, "b", "a");
}

TEST_F(Contacts, AChangeToTheBodyOrItsObjectsAfterAStepIsTakenAtTheNext) {
  // A unit box a apart from a unit box b whose near face is at x = 0.7; after one step,
  // one change that brings them into contact.
  struct Case {
    const char* name;
    bool contact;
    std::function<void(SceneObject& a, SceneObject& parent)> change;
  };
  const Case cases[] = {
      {"nothing", false, [](SceneObject&, SceneObject&) {}},
      {"moved", true, [](SceneObject& a, SceneObject&) { a.transform.localPosition.x += 0.3f; }},
      {"turned", true, [](SceneObject& a, SceneObject&) { a.transform.localRotation = AboutY(45); }},
      {"scaled", true, [](SceneObject& a, SceneObject&) { a.transform.localScale.x = 1.5f; }},
      {"body centre", true, [](SceneObject& a, SceneObject&) { a.Find<BoxBody>()->center.x = 0.3f; }},
      {"body size", true, [](SceneObject& a, SceneObject&) { a.Find<BoxBody>()->size.x = 1.6f; }},
      {"put under a moved parent", true, [](SceneObject& a, SceneObject& parent) { a.SetParent(&parent, false); }},
  };
  std::vector<SceneObject*> as;
  std::vector<SceneObject*> parents;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float lane = 100.0f * static_cast<float>(i);
    as.push_back(Body("a" + std::to_string(i), {0, 0, lane}));
    Body("b" + std::to_string(i), {1.2f, 0, lane});
    parents.push_back(scene.CreateObject("parent"));
    parents.back()->transform.localPosition = {0.3f, 0, 0};
  }
  Step();
  ASSERT_THAT(Take(), IsEmpty());
  for (size_t i = 0; i < std::size(cases); ++i) cases[i].change(*as[i], *parents[i]);
  Step();
  ExpectEach(Take(), cases, "b", "a");
}

TEST_F(Contacts, ABodyBackAtTheTopLevelWithItsOldLocalPlacementIsBackWhereItWas) {
  SceneObject* a = Body("a", {0, 0, 0});
  Body("b", {1.2f, 0, 0});
  SceneObject* parent = scene.CreateObject("parent");
  parent->transform.localPosition = {0.3f, 0, 0};
  Step();
  a->SetParent(parent, false);  // the same local placement, 0.3 further along x
  Step();
  EXPECT_THAT(Take(), ElementsAre("a+b", "b+a"));
  a->SetParent(nullptr, false);  // and back: the same local placement as at the first step
  Step();
  EXPECT_THAT(Take(), ElementsAre("a-b", "b-a"));
}

TEST_F(Contacts, ABrokenPlacementIsReportedOnceAndLeftOutUntilMended) {
  scene.log.StartCapture();
  scene.log.SetSink([](Log::Level, std::string_view) {});
  Body("a", {0, 0, 0});
  SceneObject* b = Body("b", {0.5f, 0, 0});
  b->transform.localPosition.x = std::numeric_limits<float>::quiet_NaN();
  Step(3);
  EXPECT_THAT(Take(), IsEmpty());
  const auto& lines = scene.log.captured();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("BoxBody on 'b'") != std::string::npos; }),
            1);
  b->transform.localPosition.x = 0.5f;
  Step();
  EXPECT_THAT(Take(), ElementsAre("a+b", "b+a"));
}

}  // namespace
