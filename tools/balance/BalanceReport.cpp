/*
 * Condenses the JSON of many played sessions into one report per profile. Build first settles the
 * lowest upgrade price factor, then feeds each session to the Pool of its profile, and at the end
 * asks each Pool for its Summary. Pool::Add spreads a session over running totals and lists of
 * samples, with AddGame, AddLoad and AddFirstUpgrade taking their parts; the const methods turn
 * these into medians, means and rates. A Pool needs its firstPrice before the first Add, because
 * the time to the first upgrade is worked out while sessions come in.
 */
#include "tools/balance/BalanceReport.h"

#include <algorithm>
#include <map>
#include <string>

#include "game/core/UpgradeTable.h"

namespace {

using nlohmann::json;

// Takes a copy, since it sorts and the callers' lists must keep their order. An even count
// averages the middle two: 4, 1, 3, 2 gives 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / static_cast<double>(values.size());
}

// Everything of one profile's sessions, gathered before it is summed up.
struct Pool {
  int runs = 0;
  int games = 0;
  double minutes = 0;
  int clearedStage1First = 0;
  int64_t upgradesBought = 0;
  std::vector<double> stages;
  // Keyed by the seed as text, so a second session of the profile with the same seed replaces the
  // first one here, though it still counts in stages.
  json bySeed = json::object();
  // The ordered map matters: FirstWall relies on meeting the lowest stage first.
  std::map<int, int> hitsByStage;
  std::map<std::string, int> hitsByCause;
  int hits = 0;
  std::map<int, std::vector<double>> clearSeconds;
  std::vector<double> coinsPerGame;
  // Sized from the start, so AddGame can tell from the size alone whether a game is among the
  // first ones.
  std::vector<std::vector<double>> coinsOfGame = std::vector<std::vector<double>>(BalanceReport::kFirstGames);
  // The two lists always have the same length; index n stands for n bullets.
  std::vector<double> loadFrames, loadHits;            // by bullets on screen
  std::map<int, std::pair<double, double>> stageLoad;  // by stage: frames, bullets on screen summed
  std::vector<std::vector<double>> stageAtMinute;      // by minute, one per session
  std::vector<double> firstUpgradeMinutes;             // per session: when its coins first covered level 1
  json softLocks = json::array();
  // Must be set before Add: at 0, the first game of any session would seem to pay for the upgrade.
  int firstPrice = 0;

  void Add(const json& run) {
    ++runs;
    minutes = run.value("minutes", 0.0);
    upgradesBought += run.value("upgradesBought", int64_t{0});
    const int stage = run.value("highestStage", 0);
    stages.push_back(stage);
    bySeed[std::to_string(run.value("seed", uint64_t{0}))] = stage;
    const json& played = run["games"];
    for (size_t i = 0; i < played.size(); ++i) AddGame(played[i], i);
    AddLoad(run.value("load", json::object()));
    const json byMinute = run.value("stageByMinute", json::array());
    // The list grows to the longest session. After sessions of 3 and 5 minutes, minutes 4 and 5
    // hold one value each, so late minutes may rest on fewer sessions than early ones.
    if (stageAtMinute.size() < byMinute.size()) stageAtMinute.resize(byMinute.size());
    for (size_t m = 0; m < byMinute.size(); ++m) stageAtMinute[m].push_back(byMinute[m].get<double>());
    AddFirstUpgrade(played);
    // Each entry is copied because it gains the seed and recording of its session, without which
    // it could not be traced back once the sessions are pooled.
    for (json lock : run.value("softLocks", json::array())) {
      lock["seed"] = run.value("seed", uint64_t{0});
      lock["recording"] = run.value("recording", std::string());
      softLocks.push_back(std::move(lock));
    }
    if (!played.empty())
      for (const json& c : played[0]["clears"])
        if (c.value("stage", 0) == 1) ++clearedStage1First;
  }

  // Hits and clears count even in a game that was cut off, while coins count just for games that
  // ended. index is the game's place in its session, from 0; games beyond the first kFirstGames go
  // into coinsPerGame alone.
  void AddGame(const json& game, size_t index) {
    ++games;
    for (const json& h : game["hits"]) {
      ++hits;
      ++hitsByStage[h.value("stage", 0)];
      ++hitsByCause[h.value("cause", std::string("unknown"))];
    }
    for (const json& c : game["clears"]) clearSeconds[c.value("stage", 0)].push_back(c.value("seconds", 0.0));
    // A game the clock cut off earned nothing yet: it would pull the figures down.
    if (!game.value("ended", false)) return;
    const auto coins = static_cast<double>(game.value("coinsEarned", int64_t{0}));
    coinsPerGame.push_back(coins);
    if (index < coinsOfGame.size()) coinsOfGame[index].push_back(coins);
  }

  void AddLoad(const json& load) {
    const json frames = load.value("frames", json::array()), hitsAt = load.value("hits", json::array());
    // Both lists grow together to keep their lengths equal, and the new entries start at 0.
    if (loadFrames.size() < frames.size()) loadFrames.resize(frames.size()), loadHits.resize(frames.size());
    // Stops at the shorter of the two arrays, so frames without a matching hit count are not
    // added.
    for (size_t n = 0; n < frames.size() && n < hitsAt.size(); ++n) {
      loadFrames[n] += frames[n].get<double>();
      loadHits[n] += hitsAt[n].get<double>();
    }
    const json byStage = load.value("byStage", json::object());
    for (const auto& [stage, counts] : byStage.items()) {
      // A stage seen for the first time starts at zero for both sums. counts is a pair by
      // position: frames first, then the bullets summed over those frames.
      auto& [f, b] = stageLoad[std::stoi(stage)];
      f += counts[0].get<double>();
      b += counts[1].get<double>();
    }
  }

  // Divides the pooled sums, so a session weighs by the frames it spent on the stage: 9000 bullets
  // summed over 1800 frames give 5.
  json StageLoad() const {
    json out = json::object();
    for (const auto& [stage, counts] : stageLoad)
      out[std::to_string(stage)] = counts.first > 0 ? counts.second / counts.first : 0.0;
    return out;
  }

  // The minutes of play (games' own seconds, summed) until the coins earned first cover the
  // first upgrade; a session that never gets there counts its whole time.
  void AddFirstUpgrade(const json& played) {
    // Adds up whole games and ignores anything spent. With a first price of 100, games of 60 s
    // with 40 coins and 90 s with 70 coins reach 110 after 150 s, so 2.5 minutes is stored.
    double seconds = 0, coins = 0;
    for (const json& game : played) {
      seconds += game.value("seconds", 0.0);
      coins += static_cast<double>(game.value("coinsEarned", int64_t{0}));
      if (coins >= firstPrice) {
        firstUpgradeMinutes.push_back(seconds / 60);
        return;
      }
    }
    // Add has already set minutes from this same session by the time it calls here.
    firstUpgradeMinutes.push_back(minutes);
  }

  json LoadSummary() const {
    json out = json::array();
    for (size_t n = 0; n < loadFrames.size(); ++n) {
      // 1800 frames make a minute, so 900 frames with 3 hits are 0.5 minutes and a rate of 6 hits
      // a minute.
      const double minutesAt = loadFrames[n] / 1800.0;
      out.push_back({{"bullets", n},
                     {"minutes", minutesAt},
                     {"hits", loadHits[n]},
                     {"hitsPerMinute", minutesAt > 0 ? loadHits[n] / minutesAt : 0.0}});
    }
    return out;
  }

  json StageByMinute() const {
    json out = json::array();
    // No inner list is empty, because the session that lengthens stageAtMinute also adds a value
    // to each new entry; that makes it valid to dereference min_element and max_element.
    for (const std::vector<double>& stages : stageAtMinute)
      out.push_back({{"min", *std::min_element(stages.begin(), stages.end())},
                     {"median", Median(stages)},
                     {"max", *std::max_element(stages.begin(), stages.end())}});
    return out;
  }

  // Compares totals instead of dividing: with 10 sessions a stage needs 30 hits. Sessions that
  // never got to the stage count in runs as well, which raises the bar for late stages.
  int FirstWall() const {
    for (const auto& [stage, n] : hitsByStage)
      if (n >= BalanceReport::kWallHits * runs) return stage;
    return 0;
  }

  json Summary(int priceFactor) const {
    json out;
    out["runs"] = runs;
    out["games"] = games;
    out["minutes"] = minutes;
    out["stagesReached"] = {{"min", stages.empty() ? 0 : *std::min_element(stages.begin(), stages.end())},
                            {"median", Median(stages)},
                            {"max", stages.empty() ? 0 : *std::max_element(stages.begin(), stages.end())},
                            {"bySeed", bySeed}};
    out["firstGameClearedStage1"] = runs ? static_cast<double>(clearedStage1First) / runs : 0.0;
    out["hits"] = hits;
    json byStage = json::object(), byCause = json::object(), clears = json::object();
    for (const auto& [stage, n] : hitsByStage) byStage[std::to_string(stage)] = n;
    for (const auto& [cause, n] : hitsByCause) byCause[cause] = n;
    // An entry of clearSeconds is created by the push_back that fills it, so it holds at least one
    // time and max_element has something to point at.
    for (const auto& [stage, seconds] : clearSeconds)
      clears[std::to_string(stage)] = {{"count", seconds.size()},
                                       {"median", Median(seconds)},
                                       {"max", *std::max_element(seconds.begin(), seconds.end())}};
    out["hitsByStage"] = byStage;
    out["firstWall"] = FirstWall();
    out["hitsByCause"] = byCause;
    out["clearSeconds"] = clears;
    json first = json::array();
    // A game that no session finished is left out instead of appearing as a mean of 0.
    for (const auto& coins : coinsOfGame)
      if (!coins.empty()) first.push_back(Mean(coins));
    const double median = Median(coinsPerGame);
    out["coinsPerGame"] = {
        {"median", median},
        {"mean", Mean(coinsPerGame)},
        {"max", coinsPerGame.empty() ? 0.0 : *std::max_element(coinsPerGame.begin(), coinsPerGame.end())},
        {"firstGames", first}};
    json perUpgrade = json::object();
    // At level 10 with a factor of 5 the price is 500, so a median of 250 coins means 2 games.
    // Without a positive median no number of games would do, and -1 marks that.
    for (int level : {2, 5, 10, 20, 50})
      perUpgrade[std::to_string(level)] =
          median > 0 ? static_cast<double>(BalanceReport::Price(level, priceFactor)) / median : -1.0;
    out["gamesPerUpgrade"] = perUpgrade;
    out["upgradesBought"] = runs ? static_cast<double>(upgradesBought) / runs : 0.0;
    out["upgradesPerGame"] = games ? static_cast<double>(upgradesBought) / games : 0.0;
    out["hitsByBulletsOnScreen"] = LoadSummary();
    out["bulletsOnScreenByStage"] = StageLoad();
    out["stageByMinute"] = StageByMinute();
    out["minutesToFirstUpgrade"] = {
        {"median", Median(firstUpgradeMinutes)},
        {"max", firstUpgradeMinutes.empty()
                    ? 0.0
                    : *std::max_element(firstUpgradeMinutes.begin(), firstUpgradeMinutes.end())}};
    out["softLocks"] = {{"count", softLocks.size()}, {"sessions", softLocks}};
    return out;
  }
};

// The lowest price factor of the upgrade table the sessions played with (the built-in
// table's when they say nothing).
int CheapestFactor(const std::vector<json>& runs) {
  // The built-in factors are a fallback. The first session that lists its own replaces them
  // entirely, even with a higher figure, and the loop stops there, so all sessions are taken to
  // share one table.
  const game::UpgradeTable builtIn = game::UpgradeTable::BuiltIn();
  int factor = std::min(
      {builtIn.shieldCapacity.priceFactor, builtIn.shieldRecover.priceFactor, builtIn.barrierDuration.priceFactor});
  for (const json& run : runs) {
    const json factors = run.value("upgrades", json::object()).value("priceFactors", json::object());
    if (factors.empty()) continue;
    factor = factors.begin()->get<int>();
    for (const auto& [track, f] : factors.items()) factor = std::min(factor, f.get<int>());
    break;
  }
  return factor;
}

}  // namespace

json BalanceReport::Build(const std::vector<json>& runs) {
  // Kept apart because the map sorts profiles by name, and the chart takes its colours and columns
  // from this order.
  std::vector<std::string> order;  // profiles in the order they first come
  std::map<std::string, Pool> pools;
  const int factor = CheapestFactor(runs);
  for (const json& run : runs) {
    const std::string name = run.value("profile", std::string("?"));
    // Has to come before the lines below, as pools[name] creates the entry and the name would then
    // never count as new.
    if (!pools.count(name)) order.push_back(name);
    pools[name].firstPrice = static_cast<int>(Price(1, factor));
    pools[name].Add(run);
  }
  json report;
  report["profiles"] = json::object();
  report["profileOrder"] = order;
  for (const std::string& name : order) report["profiles"][name] = pools[name].Summary(factor);
  json prices = json::array();
  // Keep the levels rising: the chart stops at the first price above its axis and would lose any
  // cheaper one listed after it.
  for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 50, 100, 200, 500, 1000})
    prices.push_back({{"atLevel", level}, {"price", Price(level, factor)}});
  report["upgradePrices"] = prices;
  return report;
}
