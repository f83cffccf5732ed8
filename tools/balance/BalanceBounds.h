#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the design asks of the lab's figures, as a bounds file gives it: the sample to play
// and, per profile, figures of its report (JSON pointers into profiles.<name>) that must stay
// within a range, each with the reason a designer gave. The sessions are deterministic, so
// a figure leaves its range only when play changed: the ranges say what the game means to
// be, not how much runs scatter.
//
//   {"setBy": "...", "sample": ["casual×3×15", ...],
//    "bounds": {"casual": {"/firstWall": {"within": [3, 7], "why": "..."}}}}
class BalanceBounds {
public:
  // False, with `error` saying what was wrong, for text of another shape.
  bool Parse(const std::string& text, std::string& error);

  const std::vector<std::string>& sample() const { return sample_; }
  size_t size() const { return bounds_.size(); }
  // One line for each figure outside its range or missing from `report`; none: all within.
  std::vector<std::string> Check(const nlohmann::json& report) const;

private:
  struct Bound {
    std::string profile, pointer, why;
    double low = 0, high = 0;
  };
  std::string Outside(const nlohmann::json& report, const Bound& b) const;

  std::vector<std::string> sample_;
  std::vector<Bound> bounds_;
};
