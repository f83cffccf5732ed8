#include "game/content/StageTable.h"

#include "engine/scene/Resources.h"

namespace game {

namespace {
// One record per stage; s1..s5 are the intervals (seconds) of spawn points 1..5 with
// the five colours, s6 point 6 with red robots, s7 and s8 point 6 with rockets; 0 keeps
// a point idle. bT cycles 0, 1, 2 and only records the stage's boss type.
//
// How the table is made:
// - Stage 1 teaches the shield: one point, red robots every 6 s (the first after 3 s,
//   and one at once on half the starts), so one or two robots come before the boss
//   appears after 5 s of running, then one every 6 s while it stands. Stage 2 adds a
//   second point, stage 4 a third.
// - The spawn rate (robots a second, summed over the points) never falls from one
//   stage to the next; it rises from 0.17 to about 1.9. Points are added first, then
//   the intervals shorten, down to 3 s for the colours in the last stages.
// - Rockets (s7, s8) start at stage 7 at a long interval and shorten to 4 s. Point 6
//   takes s6, s7 and s8 in turn and the last positive one keeps the point, so where s6
//   stands beside s7 it only adds the chance of an opening red robot; s8 beside s7 gives
//   two chances of an opening rocket and then the s8 interval.
// - From stage 6 on every point is more likely to open with a robot at once, so the
//   start of a stage hardens there even where the rate rises little.
// - Beyond the table a stage draws among all records but the last, so the last record
//   is the peak that is played exactly once.
constexpr const char* STAGE_TABLE = R"json([
  {"s1": 6, "s2": 0, "s3": 0, "s4": 0, "s5": 0, "s6": 0, "s7": 0, "s8": 0, "bT": 0},
  {"s1": 6, "s2": 0, "s3": 8, "s4": 0, "s5": 0, "s6": 0, "s7": 0, "s8": 0, "bT": 1},
  {"s1": 5, "s2": 7, "s3": 0, "s4": 0, "s5": 0, "s6": 0, "s7": 0, "s8": 0, "bT": 2},
  {"s1": 5, "s2": 0, "s3": 7, "s4": 8, "s5": 0, "s6": 0, "s7": 0, "s8": 0, "bT": 0},
  {"s1": 5, "s2": 6, "s3": 0, "s4": 0, "s5": 8, "s6": 0, "s7": 0, "s8": 0, "bT": 1},
  {"s1": 5, "s2": 6, "s3": 7, "s4": 0, "s5": 0, "s6": 9, "s7": 0, "s8": 0, "bT": 2},
  {"s1": 5, "s2": 6, "s3": 6, "s4": 7, "s5": 0, "s6": 0, "s7": 12, "s8": 0, "bT": 0},
  {"s1": 4, "s2": 0, "s3": 6, "s4": 7, "s5": 8, "s6": 0, "s7": 11, "s8": 0, "bT": 1},
  {"s1": 4, "s2": 5, "s3": 6, "s4": 0, "s5": 7, "s6": 8, "s7": 0, "s8": 0, "bT": 2},
  {"s1": 4, "s2": 5, "s3": 5, "s4": 6, "s5": 0, "s6": 0, "s7": 10, "s8": 0, "bT": 0},
  {"s1": 4, "s2": 5, "s3": 6, "s4": 6, "s5": 7, "s6": 0, "s7": 10, "s8": 0, "bT": 1},
  {"s1": 4, "s2": 5, "s3": 5, "s4": 6, "s5": 7, "s6": 8, "s7": 0, "s8": 0, "bT": 2},
  {"s1": 4, "s2": 4, "s3": 5, "s4": 6, "s5": 6, "s6": 0, "s7": 9, "s8": 0, "bT": 0},
  {"s1": 4, "s2": 4, "s3": 5, "s4": 5, "s5": 6, "s6": 5, "s7": 9, "s8": 0, "bT": 1},
  {"s1": 3, "s2": 4, "s3": 5, "s4": 5, "s5": 6, "s6": 0, "s7": 9, "s8": 8, "bT": 2},
  {"s1": 3, "s2": 4, "s3": 4, "s4": 5, "s5": 5, "s6": 0, "s7": 8, "s8": 0, "bT": 0},
  {"s1": 3, "s2": 4, "s3": 4, "s4": 5, "s5": 5, "s6": 4, "s7": 8, "s8": 0, "bT": 1},
  {"s1": 3, "s2": 3, "s3": 4, "s4": 4, "s5": 5, "s6": 0, "s7": 8, "s8": 7, "bT": 2},
  {"s1": 3, "s2": 3, "s3": 4, "s4": 4, "s5": 4, "s6": 0, "s7": 7, "s8": 0, "bT": 0},
  {"s1": 3, "s2": 3, "s3": 4, "s4": 4, "s5": 4, "s6": 4, "s7": 7, "s8": 6, "bT": 1},
  {"s1": 3, "s2": 3, "s3": 3, "s4": 4, "s5": 4, "s6": 0, "s7": 7, "s8": 6, "bT": 2},
  {"s1": 3, "s2": 3, "s3": 3, "s4": 3, "s5": 4, "s6": 0, "s7": 6, "s8": 0, "bT": 0},
  {"s1": 3, "s2": 3, "s3": 3, "s4": 3, "s5": 3, "s6": 3, "s7": 6, "s8": 5, "bT": 1},
  {"s1": 3, "s2": 3, "s3": 3, "s4": 3, "s5": 3, "s6": 0, "s7": 5, "s8": 4, "bT": 2}
])json";
}  // namespace

void RegisterStageTable(engine::Resources& resources) { resources.RegisterText("Stage", STAGE_TABLE); }

}  // namespace game
