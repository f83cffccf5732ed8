/*
 * Reads the allowed ranges for a balance report from JSON and names the figures that break them.
 * Parse checks the text from the outside in and stops at the first thing wrong; Check then looks
 * up the bounds it kept, one by one, in a report. Parse adds to the object's lists, so each text
 * needs a fresh object, used only once Parse has returned true.
 */
#include "tools/balance/BalanceBounds.h"

#include <sstream>

namespace {

using nlohmann::json;

// Default stream formatting: 8.0 comes out as 8, and 4.0 / 6.0 as 0.666667.
std::string Number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

bool IsPointer(const std::string& text) {
  try {
    (void)json::json_pointer(text);
    // The empty pointer is valid but means the whole profile, which is not a number.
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
  // A missing key gives null, refused by the same test as a wrong type.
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
      // value() throws on anything but an object, so a bare [3, 7] becomes null here and is
      // refused below.
      const json within = bound.is_object() ? bound.value("within", json()) : json();
      // Outside builds the pointer again without a catch and relies on this check.
      if (!IsPointer(pointer)) {
        error = at + ": not a JSON pointer into the profile's figures";
        return false;
      }
      // Low may equal high, which pins a figure to one value.
      if (!within.is_array() || within.size() != 2 || !within[0].is_number() || !within[1].is_number() ||
          within[0].get<double>() > within[1].get<double>()) {
        error = at + ": \"within\" is not [low, high]";
        return false;
      }
      bounds_.push_back(
          {profile, pointer, bound.value("why", std::string()), within[0].get<double>(), within[1].get<double>()});
    }
  }
  return true;
}

std::string BalanceBounds::Outside(const json& report, const Bound& b) const {
  const json profiles = report.value("profiles", json::object());
  if (!profiles.contains(b.profile)) return b.profile + ": no sessions in the report";
  const json& figures = profiles[b.profile];
  const json::json_pointer pointer(b.pointer);
  if (!figures.contains(pointer) || !figures[pointer].is_number())
    return b.profile + " " + b.pointer + ": not a figure of the report";
  const double value = figures[pointer].get<double>();
  // Both ends are inside; the empty string tells Check there is nothing to report.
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
