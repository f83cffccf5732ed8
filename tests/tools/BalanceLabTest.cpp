/*
 * Tests the balance lab at three depths: batch texts parsed into a plan, single sessions played in
 * process, and the lab's own program run through the shell. The shell tests read back the JSON
 * report, and one also the SVG chart, and check mostly ranges and comparisons between profiles,
 * since exact figures move whenever play is tuned. Tests that write files use a folder of their
 * own and remove it as their last step, so an ASSERT that stops a test leaves its folder behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "game/core/UpgradeTable.h"
#include "tools/balance/BalanceRun.h"
#include "tools/balance/LabPlan.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so a missing report shows up later as a JSON
// parse failure.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The process id keeps test programs running at the same time apart; the removal clears what an
// earlier process with the same id may have left.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("bulwark-balance-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(LabPlan, ReadsBatchesAndRefusesOtherShapes) {
  LabPlan plan;
  std::string error;
  ASSERT_TRUE(plan.Add("casual×8×15", error)) << error;
  // A plain "x" separates the parts as well as "×" does, and minutes may be a fraction.
  ASSERT_TRUE(plan.Add("buyerx2x0.5", error)) << error;
  ASSERT_EQ(plan.batches.size(), 2u);
  EXPECT_EQ(plan.batches[0].profile.name, "casual");
  EXPECT_EQ(plan.batches[0].seeds, 8);
  EXPECT_EQ(plan.batches[1].minutes, 0.5);
  // Sessions are summed over the batches: 8 casual seeds and 2 buyer seeds make 10.
  EXPECT_EQ(plan.sessions(), 10);
  const struct {
    const char* text;
    const char* says;
  } wrong[] = {{"nobody×1×1", "no profile 'nobody'"},
               {"casual×0×1", "seeds"},
               {"casual×1", "expected"},
               {"casual×1×-2", "minutes"},
               {"casual×two×1", "seeds"},
               {"perfect×1×0", "minutes"}};
  for (const auto& w : wrong) {
    // Cleared for each row, so that a message left by the previous one cannot satisfy the search
    // below.
    error.clear();
    EXPECT_FALSE(plan.Add(w.text, error)) << w.text;
    EXPECT_NE(error.find(w.says), std::string::npos) << w.text << ": " << error;
  }
  // A refused text must leave the plan as it was, with just the two good batches.
  EXPECT_EQ(plan.batches.size(), 2u);
}

// A human-like bot's slips come from its own seeded source: one seed plays the same
// session twice over, another seed plays a different one.
TEST(BalanceRun, AProfileIsDeterministicPerSeed) {
  const fs::path dir = FreshDir("determinism");
  // Each session gets a data folder of its own, so nothing one of them saves can reach the next;
  // runs "a" and "b" then differ in the folder alone.
  auto play = [&](uint64_t seed, const std::string& name) {
    BalanceRun run;
    EXPECT_TRUE(BotProfile::Find("casual", run.profile));
    run.seed = seed;
    run.minutes = 1.5;
    run.dataDir = (dir / name).string();
    return run.Play();
  };
  const std::string first = play(3, "a"), again = play(3, "b"), other = play(4, "c");
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  fs::remove_all(dir);
}

// The lab as CI runs it: a small sample of three profiles, played in parallel child
// processes, gives a report of the promised shape whose figures are sane.
TEST(BalanceLab, ASmallSampleReportsSaneFigures) {
  const fs::path dir = FreshDir("sample");
  // Both output streams go to out.txt, which the assertion below prints when the lab exits with
  // anything but 0.
  const std::string command = std::string(BULWARK_BALANCE_BINARY) +
                              " perfect×2×4 casual×2×4 buyer×2×4 --jobs 3 --out " + dir.string() + " > " +
                              (dir / "out.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Read(dir / "out.txt");
  // With exceptions turned off, a missing or broken report becomes a discarded value, and the next
  // line stops the test with a plain failure.
  const nlohmann::json report = nlohmann::json::parse(Read(dir / "report.json"), nullptr, false);
  ASSERT_FALSE(report.is_discarded());
  ASSERT_EQ(report["profileOrder"], nlohmann::json({"perfect", "casual", "buyer"}));
  // Taken from the built-in table, so a new price there needs no edit here.
  const int firstPrice = game::UpgradeTable::BuiltIn().shieldCapacity.priceFactor;
  ASSERT_EQ(report["upgradePrices"][0], nlohmann::json({{"atLevel", 1}, {"price", firstPrice}}));

  const std::set<std::string> weapons = {"RED",    "YELLOW", "GREEN", "BLUE",   "PURPLE",
                                         "ROCKET", "BOMB",   "BOSS",  "unknown"};
  for (const auto& [name, p] : report["profiles"].items()) {
    SCOPED_TRACE(name);
    EXPECT_EQ(p["runs"], 2);
    EXPECT_GE(p["games"].get<int>(), 2);
    for (const char* key :
         {"stagesReached", "hitsByStage", "hitsByCause", "clearSeconds", "coinsPerGame", "gamesPerUpgrade",
          "firstGameClearedStage1", "upgradesBought", "firstWall", "upgradesPerGame"})
      EXPECT_TRUE(p.contains(key)) << key;
    // Hits are broken down twice, by stage and by cause, and each breakdown must add up to the
    // same total.
    int byStage = 0, byCause = 0;
    for (const auto& [stage, n] : p["hitsByStage"].items()) byStage += n.get<int>();
    for (const auto& [cause, n] : p["hitsByCause"].items()) {
      EXPECT_TRUE(weapons.count(cause)) << cause;
      byCause += n.get<int>();
    }
    EXPECT_EQ(byStage, p["hits"].get<int>());
    EXPECT_EQ(byCause, p["hits"].get<int>());
    // At most one hit in ten may be untraced: of 40 hits, 4 may be unknown but not 5. The floor of
    // 1 matters only for a run with no hits, where 0 passes either way.
    EXPECT_LE(p["hitsByCause"].value("unknown", 0) * 10, std::max(1, p["hits"].get<int>())) << "most hits are traced";
    for (const auto& [stage, c] : p["clearSeconds"].items()) {
      // A stage is at least its length at 3 units a second (30 units for the first).
      EXPECT_GE(c["median"].get<double>(), 9.0) << "stage " << stage;
      // A session lasts 4 minutes, which is 240 seconds, so no clear can take longer than that.
      EXPECT_LT(c["median"].get<double>(), 240.0) << "stage " << stage;
    }
  }
  const nlohmann::json& perfect = report["profiles"]["perfect"];
  const nlohmann::json& casual = report["profiles"]["casual"];
  EXPECT_GE(perfect["stagesReached"]["min"].get<int>(), 5) << "the perfect bot clears a stage every half minute";
  // The casual bot's best session may at most equal the perfect bot's worst.
  EXPECT_LE(casual["stagesReached"]["max"].get<int>(), perfect["stagesReached"]["min"].get<int>());
  EXPECT_EQ(casual["firstGameClearedStage1"].get<double>(), 1.0) << "a new player clears the first stage";
  EXPECT_EQ(casual["upgradesBought"].get<double>(), 0.0);
  EXPECT_GT(report["profiles"]["buyer"]["upgradesBought"].get<double>(), 0.0) << "the buyer spends its coins";

  const std::string svg = Read(dir / "report.svg");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
  for (const char* title :
       {"Stage reached", "Hits by stage", "What fired the hits", "Seconds to clear", "Coins earned"})
    EXPECT_NE(svg.find(title), std::string::npos) << title;
  EXPECT_NE(svg.find("upgrades a game"), std::string::npos);
  // Works both ways: a profile has a wall label in the chart exactly when its firstWall is above
  // 0.
  for (const auto& [name, p] : report["profiles"].items())
    EXPECT_EQ(svg.find(name + " wall") != std::string::npos, p["firstWall"].get<int>() > 0) << name;
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  fs::remove_all(dir);
}

// The casual profile plays with a person's limits, so a crowded screen costs it: its hits a
// minute climb with the bullets on screen, and a second stage as dense as the peak, which
// a flawless player would shrug off, hurts it there.
TEST(BalanceLab, ACrowdHurtsTheCasualPlayer) {
  const fs::path dir = FreshDir("crowd");
  // The shipped content with stage 2 made the peak: the last record in its place.
  fs::create_directories(dir / "dense");
  // These two files are copied unchanged, so the stage table is the only content that differs
  // between the two runs.
  for (const char* name : {"upgrades.json", "particles.json"})
    fs::copy_file(fs::path(BULWARK_SOURCE_DIR) / "content" / name, dir / "dense" / name);
  nlohmann::json table = nlohmann::json::parse(Read(fs::path(BULWARK_SOURCE_DIR) / "content" / "stages.json"));
  table[1] = table.back();
  std::ofstream(dir / "dense" / "stages.json") << table.dump();
  auto play = [&](const std::string& content, const std::string& out) {
    // The content argument is appended as it stands, so it brings its own leading space, or is
    // empty to play the default content.
    const std::string command = std::string(BULWARK_BALANCE_BINARY) + " casual×6×3 --jobs 4 --out " +
                                (dir / out).string() + content + " > " + (dir / "log.txt").string() + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << Read(dir / "log.txt");
    // Exceptions are left on here: if the lab wrote no report, the parse throws and the test fails
    // at once.
    return nlohmann::json::parse(Read(dir / out / "report.json"))["profiles"]["casual"];
  };
  const nlohmann::json shipped = play("", "shipped"), dense = play(" --content " + (dir / "dense").string(), "dense");

  const nlohmann::json& load = shipped["hitsByBulletsOnScreen"];
  // Entry 4 is read below, so at least five are needed.
  ASSERT_GE(load.size(), 5u);
  const double one = load[1]["hitsPerMinute"].get<double>(), four = load[4]["hitsPerMinute"].get<double>();
  EXPECT_GT(one, 0.0);
  EXPECT_GT(four, 2 * one) << load.dump();
  // A stage without hits may have no entry, which counts as 0.
  const double hitsThere = shipped["hitsByStage"].value("2", 0), denseHits = dense["hitsByStage"].value("2", 0);
  // The floor of 1 keeps the test meaningful when the shipped stage 2 drew no hits: the dense one
  // then needs at least 4. With 5 shipped hits it needs at least 16.
  EXPECT_GT(denseHits, 3 * std::max(1.0, hitsThere)) << "stage 2 hits: " << hitsThere << " shipped, " << denseHits;
  // Confirms that the swapped record really filled the screen, so the extra hits can be put down
  // to the crowd.
  EXPECT_GT(dense["bulletsOnScreenByStage"]["2"].get<double>(),
            4 * shipped["bulletsOnScreenByStage"]["2"].get<double>());
  fs::remove_all(dir);
}

}  // namespace
