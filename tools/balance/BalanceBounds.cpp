/*
 * Holds the figures of a lab report against ranges read from JSON, and works out new ranges from
 * many sessions. Parse fills the sample, the bounds and a copy of the document, on which Check and
 * SetFrom then rely without changing them. Check looks up each bound's pointer in one report,
 * while SetFrom draws many small samples from the sessions, builds a report of each and takes
 * percentiles of every figure that is not fixed. Its result is text in the shape Parse reads.
 */
#include "tools/balance/BalanceBounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "tools/balance/BalanceReport.h"
#include "tools/balance/LabPlan.h"

namespace {

using nlohmann::json;

// Stream formatting drops trailing zeros, so 3 reads as "3" where std::to_string would give
// "3.000000".
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

// The constructor throws on bad syntax, such as a missing leading slash. An empty text is a valid
// pointer to the whole document, but that is no single figure, so it is refused.
bool IsPointer(const std::string& text) {
  try {
    (void)json::json_pointer(text);
    return !text.empty();
  } catch (const json::exception&) {
    return false;
  }
}

}  // namespace

bool BalanceBounds::Parse(const std::string& text, std::string& error) {
  const json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "the bounds are not a JSON object";
    return false;
  }
  // A missing key becomes null, which fails the array test, so absent and wrongly typed share one
  // message.
  const json sample = doc.value("sample", json());
  if (!sample.is_array() || sample.empty()) {
    error = "\"sample\" is not a list of batches";
    return false;
  }
  for (const json& batch : sample) {
    if (!batch.is_string()) {
      error = "\"sample\" holds " + batch.dump() + ", not a batch";
      return false;
    }
    sample_.push_back(batch.get<std::string>());
  }
  const json bounds = doc.value("bounds", json());
  if (!bounds.is_object() || bounds.empty()) {
    error = "\"bounds\" is not an object of profiles";
    return false;
  }
  for (const auto& [profile, figures] : bounds.items()) {
    if (!figures.is_object()) {
      error = "the bounds of " + profile + " are not an object";
      return false;
    }
    for (const auto& [pointer, bound] : figures.items()) {
      const std::string at = profile + " " + pointer;
      // A bound that is not an object gets a null range and is refused below, before bound.value()
      // is called for the margin, which would throw on it.
      const json within = bound.is_object() ? bound.value("within", json()) : json();
      if (!IsPointer(pointer)) {
        error = at + ": not a JSON pointer into the profile's figures";
        return false;
      }
      // The size is tested before the elements are read. Equal ends pass, so [0, 0] pins a figure
      // to exactly 0.
      if (!within.is_array() || within.size() != 2 || !within[0].is_number() || !within[1].is_number() ||
          within[0].get<double>() > within[1].get<double>()) {
        error = at + ": \"within\" is not [low, high]";
        return false;
      }
      const json margin = bound.value("margin", json(0));
      if (!margin.is_number() || margin.get<double>() < 0) {
        error = at + ": \"margin\" is not a number of at least 0";
        return false;
      }
      bounds_.push_back({profile, pointer, bound.value("why", std::string()), within[0].get<double>(),
                         within[1].get<double>(), margin.get<double>(), bound.value("fixed", false)});
    }
  }
  doc_ = doc;
  return true;
}

// Returns an empty string for a figure in range, both ends included. With a range of 3 to 7, the
// value 7 passes and 7.5 gives "is 7.5, not within 3..7", followed by the reason if there is one.
std::string BalanceBounds::Outside(const json& report, const Bound& b) const {
  const json profiles = report.value("profiles", json::object());
  if (!profiles.contains(b.profile)) return b.profile + ": no sessions in the report";
  const json& figures = profiles[b.profile];
  const json::json_pointer pointer(b.pointer);
  // The report is const here, so a lookup cannot create a missing entry; presence has to be tested
  // first.
  if (!figures.contains(pointer) || !figures[pointer].is_number())
    return b.profile + " " + b.pointer + ": not a figure of the report";
  const double value = figures[pointer].get<double>();
  if (value >= b.low && value <= b.high) return "";
  return b.profile + " " + b.pointer + " is " + Number(value) + ", not within " + Number(b.low) + ".." +
         Number(b.high) + (b.why.empty() ? "" : ": " + b.why);
}

std::vector<std::string> BalanceBounds::Check(const json& report) const {
  std::vector<std::string> lines;
  for (const Bound& b : bounds_)
    if (std::string line = Outside(report, b); !line.empty()) lines.push_back(std::move(line));
  return lines;
}

namespace {

// Interpolates between the two nearest sorted values. For 400 values and a share of 0.025 the
// position is 9.975, so the result lies 0.975 of the way from values[9] to values[10]. The vector
// is taken by value because it is sorted.
double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  const double at = share * static_cast<double>(values.size() - 1);
  const auto below = static_cast<size_t>(at);
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// To two decimals, as a designer reads them; a range only ever widens in the rounding.
double Down(double v) { return std::floor(v * 100 + 1e-9) / 100; }
// The small nudge absorbs floating-point noise: 0.07 * 100 comes out a hair above 7, and a bare
// ceil would make it 0.08.
double Up(double v) { return std::ceil(v * 100 - 1e-9) / 100; }

// The file as a person keeps it: one line for each bound.
std::string Written(const json& doc) {
  // Only these three top-level keys are written; any other key in the document is left out.
  std::string text =
      "{\n  \"setBy\": " + doc["setBy"].dump() + ",\n  \"sample\": " + doc["sample"].dump() + ",\n  \"bounds\": {\n";
  // Counted so that the last entry gets no comma, which JSON forbids.
  size_t profiles = 0;
  for (const auto& [profile, figures] : doc["bounds"].items()) {
    text += "    " + json(profile).dump() + ": {\n";
    size_t n = 0;
    for (const auto& [pointer, bound] : figures.items())
      text += "      " + json(pointer).dump() + ": " + bound.dump() + (++n < figures.size() ? ",\n" : "\n");
    text += std::string("    }") + (++profiles < doc["bounds"].size() ? ",\n" : "\n");
  }
  return text + "  }\n}\n";
}

}  // namespace

bool BalanceBounds::SetFrom(const std::vector<json>& runs, const std::string& setBy, std::string& text,
                            std::string& error) const {
  std::map<std::string, int> sampleSeeds;  // by profile: seeds the sample plays
  for (const std::string& batch : sample_) {
    LabPlan plan;
    // Batches of the same profile add up: 8 seeds and 2 seeds ask for samples of 10.
    if (plan.Add(batch, error)) sampleSeeds[plan.batches[0].profile.name] += plan.batches[0].seeds;
  }
  std::map<std::string, std::vector<json>> byProfile;
  for (const json& run : runs) byProfile[run.value("profile", std::string())].push_back(run);
  // A fixed source, and draws mapped by our own modulo: the same runs give the same bounds.
  std::mt19937_64 random(20270103);
  std::map<std::string, std::vector<json>> reports;  // by profile: one report per drawn sample
  for (const auto& [profile, k] : sampleSeeds) {
    std::vector<json>& pool = byProfile[profile];
    // A sample of 8 needs at least 16 sessions. With a pool no larger than the sample, every draw
    // would hold the same sessions and show no spread.
    if (static_cast<int>(pool.size()) < 2 * k) {
      error = profile + ": " + std::to_string(pool.size()) + " sessions, fewer than twice the sample's " +
              std::to_string(k);
      return false;
    }
    for (int d = 0; d < kDraws; ++d) {
      std::vector<json> drawn = pool;
      // A partial shuffle: step i swaps a random pick from the places not yet settled into place
      // i. With 16 sessions and a sample of 8, the first pick is among 16 and the last among 9, so
      // no session comes twice in one draw.
      for (size_t i = 0; i < static_cast<size_t>(k); ++i) std::swap(drawn[i], drawn[i + random() % (drawn.size() - i)]);
      drawn.resize(static_cast<size_t>(k));
      // Only the profile's own part is kept, so the bounds' pointers apply to it directly, as they
      // do in Outside.
      reports[profile].push_back(BalanceReport::Build(drawn)["profiles"][profile]);
    }
  }
  // Working on a copy carries over the fixed ranges, reasons and margins untouched.
  json doc = doc_;
  doc["setBy"] = setBy;
  for (const Bound& b : bounds_) {
    if (b.fixed) continue;
    std::vector<double> values;
    const json::json_pointer pointer(b.pointer);
    for (const json& figures : reports[b.profile])
      if (figures.contains(pointer) && figures[pointer].is_number()) values.push_back(figures[pointer].get<double>());
    // A figure missing from even one draw is refused, as percentiles over the remaining draws
    // would describe only part of play.
    if (values.size() < reports[b.profile].size()) {
      error = b.profile + " " + b.pointer + ": not a figure of every sample";
      return false;
    }
    const double low = Percentile(values, 0.025), high = Percentile(values, 0.975);
    // If the draws run from 4 to 6, a quarter of the spread is 0.5; a margin of 1 is more, so the
    // range becomes 3 to 7.
    const double widen = std::max((high - low) / 4, b.margin);
    json& bound = doc["bounds"][b.profile][b.pointer];
    bound["within"] = {Down(low - widen), Up(high + widen)};
    // The spread before widening, kept for the reader; Parse does not use it.
    bound["seen"] = {Down(low), Up(high)};
  }
  text = Written(doc);
  return true;
}
