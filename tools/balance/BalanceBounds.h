#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the design asks of the lab's figures, as a bounds file gives it: the sample to play
// and, per profile, figures of its report (JSON pointers into profiles.<name>) that must stay
// within a range, each with the reason a designer gave. The sessions are deterministic, so a
// figure moves only when play changed or other seeds are played; the ranges are set from
// many seeds (SetFrom), so that any seeds of the sample's size stay inside them while play
// is unchanged, and a change that moves play as far as the design cares about does not.
//
//   {"setBy": "...", "sample": ["casual×8×15", ...],
//    "bounds": {"casual": {"/firstWall": {"within": [3, 7], "why": "...", "margin": 1}}}}
//
// "margin" (optional, default 0) is the least a range is widened beyond what the seeds
// showed; "fixed": true keeps a range as the designer wrote it (soft-locks: none, ever).
class BalanceBounds {
public:
  // False, with `error` saying what was wrong, for text of another shape.
  bool Parse(const std::string& text, std::string& error);

  const std::vector<std::string>& sample() const { return sample_; }
  size_t size() const { return bounds_.size(); }
  // One line for each figure outside its range or missing from `report`; none: all within.
  std::vector<std::string> Check(const nlohmann::json& report) const;

  // The bounds file again with every range that is not fixed set from `runs` (sessions of
  // at least as many seeds per profile as the sample plays): the figure is worked out over
  // kDraws samples of the sample's size drawn from them, and the range is its 2.5 to 97.5
  // percentile widened by a quarter of that spread, or by the bound's margin if more.
  // `setBy` says how. False, with `error`, when a profile has too few sessions.
  bool SetFrom(const std::vector<nlohmann::json>& runs, const std::string& setBy, std::string& text,
               std::string& error) const;
  static constexpr int kDraws = 400;

private:
  struct Bound {
    std::string profile, pointer, why;
    double low = 0, high = 0;
    double margin = 0;
    bool fixed = false;
  };
  std::string Outside(const nlohmann::json& report, const Bound& b) const;

  nlohmann::json doc_;  // as read, for SetFrom to write back
  std::vector<std::string> sample_;
  std::vector<Bound> bounds_;
};
