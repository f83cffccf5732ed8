#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Outcomes.h"

namespace {

using game::Outcome;
using Kind = Outcome::Kind;
using Log = std::vector<std::string>;

std::string Name(Kind kind) {
  switch (kind) {
    case Kind::Deflected:
      return "Deflected";
    case Kind::ShotFired:
      return "ShotFired";
    default:
      return "other";
  }
}

// Writes what it reads into the shared log; can push or drop a reader while it reads.
class Reader : public game::OutcomeReader {
public:
  Reader(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
  void Read(std::span<const Outcome> outcomes) override {
    for (const Outcome& o : outcomes) log_.push_back(name_ + " read " + Name(o.kind));
    if (onRead) onRead();
  }
  std::function<void()> onRead;

private:
  std::string name_;
  Log& log_;
};

// A deflection in a physics step (as a contact would push it), a shot from Update.
class Play : public engine::Component {
public:
  Log* log = nullptr;
  void Start() override { StartTask(Deflect()); }
  void Update() override {
    log->push_back("Update");
    if (++updates == 2) scene().System<game::Outcomes>().Push(Kind::ShotFired);
  }
  void AfterUpdate() override { log->push_back("AfterUpdate"); }
  int updates = 0;

private:
  engine::Task Deflect() {
    co_await engine::NextPhysicsStep();
    log->push_back("step");
    scene().System<game::Outcomes>().Push(Kind::Deflected);
  }
};

// What a step pushes is read before the frame's updates, what an update pushes before
// the frame is drawn; nothing is read twice or a frame late.
TEST(Outcomes, EachIsReadOnceInTheFrameItHappened) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  Log log;
  Reader reader("sound", log);
  scene.System<game::Outcomes>().AddReader(reader);
  scene.CreateObject("Play")->Add<Play>()->log = &log;
  loop.Frame(1.0f / 30);  // Start runs here: the task waits for the next frame's step
  log.clear();

  loop.Frame(1.0f / 30);
  EXPECT_EQ(log, (Log{"step", "sound read Deflected", "Update", "AfterUpdate", "sound read ShotFired"}));
  log.clear();
  loop.Frame(1.0f / 30);
  EXPECT_EQ(log, (Log{"Update", "AfterUpdate"}));
}

TEST(Outcomes, ReadersInTheirOrderAndWhatOnePushesWaitsForTheNextReading) {
  engine::Scene scene;
  game::Outcomes& list = scene.System<game::Outcomes>();
  Log log;
  Reader first("first", log), second("second", log), third("third", log);
  list.AddReader(first);
  list.AddReader(second);
  list.AddReader(third);
  list.AddReader(first);  // once only
  first.onRead = [&] {
    list.Push(Kind::ShotFired);
    list.RemoveReader(second);  // as if destroyed by what it did
    first.onRead = nullptr;
  };
  list.Push(Kind::Deflected);
  list.Deliver();
  EXPECT_EQ(log, (Log{"first read Deflected", "third read Deflected"}));
  log.clear();
  list.Deliver();
  EXPECT_EQ(log, (Log{"first read ShotFired", "third read ShotFired"}));
  log.clear();
  list.Deliver();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(list.pending().empty());
}

}  // namespace
