#pragma once
#include <nlohmann/json.hpp>
#include <vector>

// Sums the lab's sessions up per profile, for a designer: the stages reached, the hits by
// stage and by what fired them, the time each stage took to clear, and the coins a game
// earns beside what the upgrades cost.
//
// The report, one object:
//   profiles.<name>.runs / games / minutes
//   profiles.<name>.stagesReached   {min, median, max, bySeed{seed: stage}}
//   profiles.<name>.firstGameClearedStage1  share of sessions whose first game won stage 1
//   profiles.<name>.hits, hitsByStage{stage: n}, hitsByCause{weapon: n}
//   profiles.<name>.firstWall       the lowest stage where the sessions were hit kWallHits
//                                   times each on average (0: nowhere)
//   profiles.<name>.clearSeconds{stage: {count, median, max}}
//   profiles.<name>.coinsPerGame    {median, mean, max, firstGames[mean of game 1, 2, ...]}
//   profiles.<name>.gamesPerUpgrade{atLevel: games of median coins that pay for the next level}
//   profiles.<name>.upgradesBought  mean per session
//   profiles.<name>.upgradesPerGame upgrades bought over games played
//   profiles.<name>.hitsByBulletsOnScreen[{bullets, minutes, hits, hitsPerMinute}]  by how many
//                                   bullets were coming on screen (the last: that many or more)
//   profiles.<name>.bulletsOnScreenByStage{stage: mean}  bullets coming on screen, on average over
//                                   the running play of each stage
//   profiles.<name>.stageByMinute[{min, median, max}]  the stage reached by the end of each minute
//   profiles.<name>.minutesToFirstUpgrade {median, max}  minutes of play until a session's coins
//                                   first cover the first upgrade (its length when they never do)
//   profiles.<name>.softLocks       {count, sessions[{seed, kind, stage, minute, recording}]}
//   upgradePrices[{atLevel, price}] what the cheapest track's next level costs at each level,
//                                   by the upgrade table the sessions played with
class BalanceReport {
public:
  static constexpr int kFirstGames = 10;  // games averaged one by one at the start of a session
  static constexpr int kWallHits = 3;     // a stage a typical session needs four tries at is a wall

  static nlohmann::json Build(const std::vector<nlohmann::json>& runs);
  // What the upgrade screen asks for the next level of a track at `level`.
  static int64_t Price(int level, int priceFactor) { return int64_t{level} * level * priceFactor; }
};
