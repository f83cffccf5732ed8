/*
 * Checks how a stage record turns into running spawner slots, how a record is chosen for a stage,
 * how the dust pool reuses its entries, and how the table is read from JSON. The slot tests
 * replace the manager's table, set stageCount, script the random draws where robots could appear
 * at once, call ResetStage and then look at the six slots. The packaged table is judged as game
 * design, by intervals and spawn rates. The parser tests at the end need no fixture, only a scene
 * whose log or resources they use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/io/SettingsStore.h"
#include "game/core/JsonParser.h"
#include "tests/game/world/WorldFixture.h"

using engine::SceneObject;
using game::JsonParser;
using game::StageData;

namespace world_test {
namespace {

// A copy of one slot's values, so it keeps what was seen even after a later reset changes the
// spawner.
struct SlotState {
  bool active;
  int c;
  float timer;
  float t;
};

class Stages : public World {
protected:
  // PreLoad runs after the base set-up, so a test body starts with the packaged table and the
  // saved stage already loaded.
  void SetUp() override {
    World::SetUp();
    PreLoad();
  }
  // Slots are numbered from 1 as in the records, the arrays from 0: slot 3 is index 2 in both. The
  // switched-on state comes from the slot's object, the rest from its spawner. n must be 1 to 6.
  SlotState Slot(int n) const {
    const game::Spawner* s = rm->spwnProp[n - 1];
    return {rm->spwn[n - 1]->switchedOn(), s->c, s->timer, s->t};
  }
  // Stage records that tell each other apart by bT.
  static std::vector<StageData> Numbered(int n) {
    // ResetStage copies bT to bossType, so bossType tells which record was used: Numbered(3) holds
    // 0, 1 and 2. An s1 of 5 gives each record a slot to start.
    std::vector<StageData> table;
    for (int k = 0; k < n; ++k) table.push_back(StageData{.s1 = 5, .bT = k});
    return table;
  }
};

TEST_F(Stages, PreLoadReadsThePackagedTableAndTheSavedStage) {
  EXPECT_GE(sm->data.size(), 20u);
  EXPECT_EQ(sm->stageCount, 1) << "\"Stage\" absent: stage 1";
  EXPECT_EQ(sm->resourceMaster, rm);
  // The stage is read during PreLoad, so a new saved value shows only after running it again.
  scene.settings().SetInt("Stage", 7);
  Finish(sm->PreLoad());
  EXPECT_EQ(sm->stageCount, 7);
}

TEST_F(Stages, ARecordStartsExactlyItsSlots) {
  sm->data = {StageData{.s3 = 4}};
  // A start draws a chance, and 0.0 stays below the threshold, so the slot runs but nothing spawns
  // yet.
  scene.random.Script({0.0});  // no robot at once
  sm->ResetStage();
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Slot(n).active, n == 3) << "slot " << n;
  const SlotState s3 = Slot(3);
  EXPECT_EQ(s3.c, 3);
  EXPECT_EQ(s3.timer, 4.0f);
  // A started slot begins with t at half its interval: 4 / 2 = 2.
  EXPECT_EQ(s3.t, 2.0f);
  EXPECT_EQ(ActiveEnemies(), 0);

  // The next stage's reset stops what the last one started.
  sm->data.push_back(StageData{.s1 = 6, .s5 = 9});
  sm->stageCount = 2;
  // Two slots start this time, so two draws are needed.
  scene.random.Script({0.0, 0.0});
  sm->ResetStage();
  for (int n = 1; n <= 6; ++n) EXPECT_EQ(Slot(n).active, n == 1 || n == 5) << "slot " << n;
  EXPECT_EQ(Slot(5).c, 5);
  EXPECT_EQ(Slot(5).timer, 9.0f);
}

// s6, s7 and s8 all set up slot 6, in that order, and a value below 1 is passed over. With 3, 4
// and 5 the slot ends on 5, but the earlier set-ups have already spawned: one robot of type 1 and
// two of type 6. With s7 = 9 and s8 = -1 it stays on 9.
TEST_F(Stages, SlotSixTakesItsSetUpsInOrderAndTheLastOneKeepsIt) {
  struct Case {
    StageData record;
    int weapon;
    float timer;
    int red, rockets;  // robots at once when every start draws above the threshold
  };
  const Case cases[] = {
      {{.s6 = 5, .s7 = 8}, 6, 8, 1, 1},          {{.s6 = 3, .s7 = 0, .s8 = 5}, 6, 5, 1, 1},
      {{.s6 = 3, .s7 = 4, .s8 = 5}, 6, 5, 1, 2}, {{.s6 = 7}, 1, 7, 1, 0},
      {{.s7 = 9, .s8 = -1}, 6, 9, 0, 1},
  };
  for (const Case& c : cases) {
    // Robots of the previous row would otherwise be counted again.
    rm->DespawnEnemy();
    sm->data = {c.record};
    // Each set-up draws its chance; a robot at once draws its side and x, then its own draw.
    for (int k = 0; k < 3; ++k) scene.random.Script({1.0, 0.0, 5.0, 1.0});  // the last: the robot's own draw
    sm->ResetStage();
    // The script holds 3 x 4 = 12 draws, but a record with one set-up uses only 4. The rest must
    // not reach the next row.
    scene.random.ClearScript();
    const SlotState s6 = Slot(6);
    EXPECT_TRUE(s6.active);
    EXPECT_EQ(s6.c, c.weapon);
    EXPECT_EQ(s6.timer, c.timer);
    EXPECT_EQ(s6.t, c.timer / 2);
    EXPECT_EQ(ActiveEnemies(1), c.red);
    EXPECT_EQ(ActiveEnemies(6), c.rockets);
    EXPECT_EQ(ActiveEnemies(7), 0) << "no slot spawns bombers";
    for (int n = 1; n <= 5; ++n) EXPECT_FALSE(Slot(n).active);
  }
}

TEST_F(Stages, StagesBeyondTheTableDrawAnyRecordButTheLast) {
  sm->data = Numbered(10);
  for (int stage = 1; stage <= 10; ++stage) {
    sm->stageCount = stage;
    sm->ResetStage();
    EXPECT_EQ(sm->bossType, stage - 1) << "stage " << stage << " uses its own record";
  }
  std::set<int> drawn;
  sm->stageCount = 11;
  // Nine records can be drawn. If they are equally likely, the chance that 300 draws miss one of
  // them is negligible, so the set must be complete, and index 9, the last record, must be absent.
  for (int k = 0; k < 300; ++k) {
    sm->ResetStage();
    drawn.insert(sm->bossType);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));

  // Leaving out the last record would leave nothing to draw from here, so the single record has to
  // serve beyond the table too.
  sm->data = Numbered(1);
  for (int stage : {1, 2, 9}) {
    sm->stageCount = stage;
    EXPECT_EQ(sm->GetRandomStage().bT, 0);
    sm->ResetStage();
    EXPECT_TRUE(Slot(1).active) << "a one-record table plays it at every stage";
  }
}

TEST_F(Stages, BadStageDataNeverIndexesOutsideTheTable) {
  sm->data = Numbered(3);
  // Stage n uses index n - 1, so 0 would point at -1; the first record is expected instead.
  sm->stageCount = 0;  // a broken saved value
  sm->ResetStage();
  EXPECT_EQ(sm->bossType, 0);
  sm->data.clear();
  sm->ResetStage();
  // Slot 1 was running from the reset before, so an empty table must still stop the old slots.
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(Slot(n).active);
  EXPECT_EQ(sm->GetRandomStage(), StageData{});
}

TEST_F(Stages, TheDustPoolGrowsOnlyWhenEveryEntryIsPlaying) {
  sm->ObjectPool({1, 0, 1}, {1, 1, 1});
  ASSERT_EQ(sm->hieDust.size(), 1u);
  SceneObject* first = sm->hieDust[0];
  EXPECT_TRUE(first->switchedOn()) << "a new entry is shown even though the original is hidden";
  EXPECT_EQ(first->parent(), &sm->object());
  // The first entry is still switched on, so it cannot be taken and a second one is made.
  sm->ObjectPool({2, 0, 2}, {2, 2, 2});
  ASSERT_EQ(sm->hieDust.size(), 2u) << "the only entry was still active";
  SceneObject* second = sm->hieDust[1];
  EXPECT_NE(second, first);
  EXPECT_TRUE(sm->isPoolActive());

  second->SetSwitchedOn(false);
  first->SetSwitchedOn(false);
  EXPECT_FALSE(sm->isPoolActive());
  // Looks for the first entry that is switched off: 0 when both are free, 1 once entry 0 plays
  // again, and -1 when none is free.
  sm->ActiveIndex();
  EXPECT_EQ(sm->activeIndex, 0);
  sm->ObjectPool({3, 0, 3}, {4, 6, 4});
  EXPECT_EQ(sm->hieDust.size(), 2u);
  EXPECT_TRUE(first->switchedOn()) << "entry 0 is reused";
  EXPECT_FALSE(second->switchedOn());
  EXPECT_EQ(first->transform.position(), glm::vec3(3, 0, 3));
  EXPECT_EQ(first->transform.localScale, glm::vec3(4, 6, 4));
  sm->ActiveIndex();
  EXPECT_EQ(sm->activeIndex, 1);
  second->SetSwitchedOn(true);
  sm->ActiveIndex();
  EXPECT_EQ(sm->activeIndex, -1);
}

// The packaged table as game design: stage 1 is learnable, rockets come later, and the
// robots a second never fall from one stage to the next.
TEST_F(Stages, ThePackagedTableRisesInDifficulty) {
  const std::vector<StageData>& table = sm->data;
  const StageData& first = table.front();
  // Slot 6 keeps its last positive set-up, so s8 goes before s7 and s7 before s6.
  const int32_t first6 = first.s8 > 0 ? first.s8 : first.s7 > 0 ? first.s7 : first.s6;
  int points = 0;
  for (int32_t s : {first.s1, first.s2, first.s3, first.s4, first.s5, first6}) {
    if (s < 1) continue;
    ++points;
    EXPECT_GE(s, 5) << "stage 1 intervals are long";
  }
  EXPECT_GE(points, 1);
  EXPECT_LE(points, 2);

  // The rate adds 1 / interval over the slots that start: intervals of 5 and 10 give 0.2 + 0.1 =
  // 0.3 robots a second.
  double lastRate = 0;
  for (size_t k = 0; k < table.size(); ++k) {
    const StageData& r = table[k];
    if (k < 6) {
      EXPECT_TRUE(r.s7 < 1 && r.s8 < 1) << "no rockets in stage " << k + 1;
    }
    const int32_t point6 = r.s8 > 0 ? r.s8 : r.s7 > 0 ? r.s7 : r.s6;
    double rate = 0;
    for (int32_t s : {r.s1, r.s2, r.s3, r.s4, r.s5, point6})
      if (s >= 1) rate += 1.0 / s;
    // Equal rates are allowed, and the small margin absorbs rounding when the same fractions are
    // added in another order.
    EXPECT_GE(rate, lastRate - 1e-9) << "stage " << k + 1;
    lastRate = rate;
  }
  // Without this a table with no rockets at all would pass the check on the first six stages.
  bool rockets = false;
  for (const StageData& r : table) rockets = rockets || r.s7 > 0 || r.s8 > 0;
  EXPECT_TRUE(rockets);
}

TEST(JsonParserTest, ReadsRecordsByNameAndRefusesBrokenText) {
  // The unknown key "other" is skipped, and fields a record leaves out keep their defaults.
  const auto table = JsonParser::FromJson<StageData>(R"({"Stage":[{"s1":3,"bT":2,"other":1},{"s8":4}]})");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0], (StageData{.s1 = 3, .bT = 2}));
  EXPECT_EQ(table[1], (StageData{.s8 = 4}));
  EXPECT_TRUE(JsonParser::FromJson<StageData>(R"({})").empty());

  engine::Scene scene;
  scene.log.StartCapture();
  // Text cut off midway, a root that is not an object, a null field and a "Stage" that is not an
  // array: each gives an empty table and one logged line instead of an exception.
  for (const char* broken : {R"({"Stage":[{"s1":)", R"([1, 2])", R"({"Stage":[{"s1":null}]})", R"({"Stage":3})"}) {
    EXPECT_TRUE(JsonParser::FromJson<StageData>(broken).empty()) << broken;
  }
  EXPECT_EQ(scene.log.captured().size(), 4u) << "one error line each";

  const std::vector<StageData> records{{.s2 = 7}, {.s7 = 9, .bT = 1}};
  // Writing and reading back must give equal records, in the compact form and in the one with line
  // breaks.
  EXPECT_EQ(JsonParser::FromJson<StageData>(JsonParser::ToJson(records)), records);
  EXPECT_EQ(JsonParser::FromJson<StageData>(JsonParser::ToJson(records, true)), records);
  EXPECT_NE(JsonParser::ToJson(records, true).find('\n'), std::string::npos);
}

TEST(JsonParserTest, AFieldOutsideThirtyTwoBitsOrNotWholeRefusesTheTableAndNamesIt) {
  struct Case {
    const char* record;
    const char* error;  // a part of the error line
  } cases[] = {
      {R"({"s1": 1e20})", R"(record 2: "s1": 1e+20 is outside 32 bits)"},
      {R"({"s2": 2147483648})", R"("s2": 2147483648 is outside 32 bits)"},
      {R"({"s3": -2147483649})", R"("s3": -2147483649 is outside 32 bits)"},
      {R"({"s4": 18446744073709551615})", R"("s4": 18446744073709551615 is outside 32 bits)"},
      {R"({"bT": 2.5})", R"("bT": 2.5 is not a whole number)"},
      {R"({"s5": "3"})", R"("s5" is string, not a number)"},
      {R"({"s6": true})", R"("s6" is boolean, not a number)"},
      {R"(7)", "record 2: a record is number, not an object"},
  };
  engine::Scene scene;
  scene.log.StartCapture();
  for (const Case& c : cases) {
    // A good record comes first, so the bad one is record 2 counted from 1, and an empty result
    // shows that one bad field refuses the good record as well.
    const std::string text = std::string(R"({"Stage":[{"s1":1},)") + c.record + "]}";
    EXPECT_TRUE(JsonParser::FromJson<StageData>(text).empty()) << c.record;
    ASSERT_FALSE(scene.log.captured().empty());
    // Only the newest line is searched, because lines from earlier rows are still captured.
    EXPECT_NE(scene.log.captured().back().find(c.error), std::string::npos) << scene.log.captured().back();
  }
  // The extremes that fit, and a whole number written with a point, are read.
  const auto edge = JsonParser::FromJson<StageData>(R"({"Stage":[{"s1":2147483647,"s2":-2147483648,"s3":4.0}]})");
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0], (StageData{.s1 = INT32_MAX, .s2 = INT32_MIN, .s3 = 4}));
}

// The resource holds a bare array, while the parser looks for the records under a "Stage" key, so
// LoadStage puts the object around it.
TEST(StageManagerLoadStage, WrapsTheTableTextAsTheStageKey) {
  engine::Scene scene;
  scene.resources.RegisterText("Stage", "[{\"s1\":2}]");
  EXPECT_EQ(game::StageManager::LoadStage(), "{\"Stage\":[{\"s1\":2}]}");
}

}  // namespace
}  // namespace world_test
