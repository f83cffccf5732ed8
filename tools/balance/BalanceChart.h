#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The lab's report drawn for a designer, one SVG of five panels: the stage each session
// reached, hits by stage, hits by what fired them, the time each stage takes to clear,
// and the coins of a session's first games against what the upgrades cost.
class BalanceChart {
public:
  static std::string Svg(const nlohmann::json& report);
};
