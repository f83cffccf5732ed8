/*
 * Checks the balance lab's bounds from the inside out: sessions built by hand go through the
 * report builder, hand-made reports go through the bounds, and at last the lab program runs as a
 * child process against a bounds file written here. The in-process tests look at figures and
 * messages, while the last one reads the exit status, the log and the output folder. Expected
 * lists of messages follow the JSON library's order of object keys, which is sorted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tools/balance/BalanceBounds.h"
#include "tools/balance/BalanceReport.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One session as a child reports it: a game per entry, each a list of the stages of its hits.
json Session(const std::string& profile, int64_t upgradesBought, const std::vector<std::vector<int>>& hitStages) {
  // json::array() rather than a bare json, so a session without games still holds an empty list
  // and not null.
  json games = json::array();
  for (const std::vector<int>& stages : hitStages) {
    json hits = json::array();
    for (int stage : stages) hits.push_back({{"stage", stage}, {"cause", "RED"}});
    games.push_back({{"ended", true}, {"coinsEarned", 1000}, {"hits", hits}, {"clears", json::array()}});
  }
  return {{"profile", profile}, {"seed", 1}, {"minutes", 15}, {"highestStage", 5}, {"upgradesBought", upgradesBought},
          {"games", games}};
}

// A wall is the first stage where the sessions died three times each on average: two
// sessions need six hits there, and a later stage with more does not move it.
TEST(BalanceReport, TheFirstWallAndUpgradesPerGame) {
  // Casual: stage 4 gets 3 + 2 = 5 hits and stage 5 gets 1 + 5 = 6, so 5 is the wall. Buyer: stage
  // 9 gets 2 + 4 = 6, while stage 3 has only 2.
  const json report = BalanceReport::Build(
      {Session("casual", 0, {{2, 4}, {4, 4}, {5}}), Session("casual", 0, {{4, 5}, {4, 5}, {5, 5}, {5}, {6}}),
       Session("buyer", 3, {{3}, {3}, {9}, {9}}), Session("buyer", 1, {{9, 9}, {9, 9}})});
  EXPECT_EQ(report["profiles"]["casual"]["firstWall"], 5) << "stage 4 has five hits, stage 5 six";
  EXPECT_EQ(report["profiles"]["casual"]["upgradesPerGame"], 0.0);
  EXPECT_EQ(report["profiles"]["buyer"]["firstWall"], 9);
  // 3 + 1 upgrades over 4 + 2 games: the totals are divided. Averaging each session's own ratio
  // would give (0.75 + 0.5) / 2 = 0.625 instead.
  EXPECT_EQ(report["profiles"]["buyer"]["upgradesPerGame"], 4.0 / 6.0);
  // A single session needs three hits at one stage; here stages 7 and 8 have one each, and 0
  // stands for no wall.
  EXPECT_EQ(BalanceReport::Build({Session("perfect", 0, {{7, 8}})})["profiles"]["perfect"]["firstWall"], 0)
      << "no wall anywhere";
}

// Only the first bound has a reason, so the other two show the message without one.
const char* const kBounds = R"({
  "setBy": "a test",
  "sample": ["casual×1×1"],
  "bounds": {
    "casual": {"/firstWall": {"within": [3, 7], "why": "the first wall comes early"},
               "/stagesReached/max": {"within": [5, 10]}},
    "perfect": {"/hits": {"within": [1, 100]}}
  }
})";

TEST(BalanceBounds, NamesEachFigureOutsideItsRangeAndWhy) {
  BalanceBounds bounds;
  std::string error;
  ASSERT_TRUE(bounds.Parse(kBounds, error)) << error;
  EXPECT_EQ(bounds.sample(), std::vector<std::string>{"casual×1×1"});
  EXPECT_EQ(bounds.size(), 3u);
  // First the edges, which count as inside (3 of 3..7, 10 of 5..10, 1 of 1..100); then every
  // figure outside; then a report lacking one figure and a whole profile, which must give lines
  // and not pass silently.
  const struct {
    json casual, perfect;
    std::vector<std::string> lines;
  } cases[] = {
      {{{"firstWall", 3}, {"stagesReached", {{"max", 10}}}}, {{"hits", 1}}, {}},
      {{{"firstWall", 8}, {"stagesReached", {{"max", 4}}}},
       {{"hits", 101}},
       {"casual /firstWall is 8, not within 3..7: the first wall comes early",
        "casual /stagesReached/max is 4, not within 5..10", "perfect /hits is 101, not within 1..100"}},
      {{{"firstWall", 0}},
       nullptr,
       {"casual /firstWall is 0, not within 3..7: the first wall comes early",
        "casual /stagesReached/max: not a figure of the report", "perfect: no sessions in the report"}},
  };
  for (const auto& c : cases) {
    json report = {{"profiles", {{"casual", c.casual}}}};
    if (!c.perfect.is_null()) report["profiles"]["perfect"] = c.perfect;
    EXPECT_EQ(bounds.Check(report), c.lines) << report.dump();
  }
}

// The texts follow the order of Parse's checks, each valid up to the part it gets wrong, so that
// the message for that part comes out.
TEST(BalanceBounds, RefusesAFileOfAnotherShape) {
  const struct {
    const char* text;
    const char* says;
  } wrong[] = {
      {"[1]", "not a JSON object"},
      {"{\"sample\": [], \"bounds\": {}}", "\"sample\" is not a list"},
      {"{\"sample\": [3], \"bounds\": {}}", "holds 3, not a batch"},
      {"{\"sample\": [\"casual×1×1\"]}", "\"bounds\" is not an object"},
      {"{\"sample\": [\"casual×1×1\"], \"bounds\": {\"casual\": 4}}", "bounds of casual are not an object"},
      {"{\"sample\": [\"casual×1×1\"], \"bounds\": {\"casual\": {\"firstWall\": {\"within\": [1, 2]}}}}",
       "casual firstWall: not a JSON pointer"},
      {"{\"sample\": [\"casual×1×1\"], \"bounds\": {\"casual\": {\"/firstWall\": {\"within\": [7, 3]}}}}",
       "\"within\" is not [low, high]"},
      {"{\"sample\": [\"casual×1×1\"], \"bounds\": {\"casual\": {\"/firstWall\": [3, 7]}}}",
       "\"within\" is not [low, high]"},
  };
  for (const auto& w : wrong) {
    BalanceBounds bounds;
    std::string error;
    EXPECT_FALSE(bounds.Parse(w.text, error)) << w.text;
    EXPECT_NE(error.find(w.says), std::string::npos) << w.text << ": " << error;
  }
}

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Through the program: the bounds' own sample plays, and a figure out of its range fails
// the run with status 3 and a line naming it; in range, the run passes.
TEST(BalanceBounds, AFigureOutOfBoundsFailsTheLab) {
  const fs::path dir = fs::temp_directory_path() / ("bulwark-bounds-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto run = [&](const std::string& within) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it.
    std::ofstream(dir / "bounds.json") << R"({"sample": ["casual×1×1"], "bounds": {"casual": {)"
                                       << R"("/stagesReached/max": {"within": )" << within
                                       << R"(, "why": "one minute of play"}}}})";
    const std::string command = std::string(BULWARK_BALANCE_BINARY) + " --bounds " + (dir / "bounds.json").string() +
                                " --out " + (dir / "out").string() + " > " + (dir / "log.txt").string() + " 2>&1";
    const int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code; -1 marks a shell that did not exit
    // normally and matches neither expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(run("[1, 30]"), 0) << Read(dir / "log.txt");
  EXPECT_NE(Read(dir / "log.txt").find("all 1 figures within the bounds"), std::string::npos);
  EXPECT_EQ(run("[30, 40]"), 3) << Read(dir / "log.txt");
  // Each run overwrites the log, so this holds the failing run only.
  const std::string log = Read(dir / "log.txt");
  EXPECT_NE(log.find("out of bounds: casual /stagesReached/max is "), std::string::npos) << log;
  EXPECT_NE(log.find(", not within 30..40: one minute of play"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(dir / "out" / "report.json")) << "the report is written all the same";
  fs::remove_all(dir);
}

}  // namespace
