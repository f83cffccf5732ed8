/*
 * Turns one batch text into a checked entry of the plan. The text is cut from its right end into
 * minutes, seeds and what is left, which must name a known profile; the numbers are then parsed
 * whole and held to their ranges. An entry joins the list only after all checks pass, so a refused
 * text leaves the plan as it was.
 */
#include "tools/balance/LabPlan.h"

#include <charconv>

namespace {

// Splits at the separators, "×" or "x", from the right: profile names may hold an x.
bool SplitLast(std::string& text, std::string& last) {
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == 'x') {
      last = text.substr(i + 1);
      text.resize(i);
      return true;
    }
    // "×" is two bytes in UTF-8, so the match is made at its second byte and the cut drops both.
    // "casual×8×15" first gives "15" and leaves "casual×8".
    if (i >= 1 && text.compare(i - 1, 2, "\xC3\x97") == 0) {
      last = text.substr(i + 1);
      text.resize(i - 1);
      return true;
    }
  }
  return false;
}

template <class T>
bool Parse(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars stops at the first character it cannot use, so "8a" is refused by the test on
  // `end`, and a number too large for T by `ec`.
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool LabPlan::Add(const std::string& text, std::string& error) {
  std::string rest = text, minutes, seeds;
  Batch batch;
  if (!SplitLast(rest, minutes) || !SplitLast(rest, seeds)) {
    error = "'" + text + "': expected PROFILE×SEEDS×MINUTES, e.g. casual×8×15";
    return false;
  }
  if (!BotProfile::Find(rest, batch.profile)) {
    error = "'" + text + "': no profile '" + rest + "' (there are " + BotProfile::Names() + ")";
    return false;
  }
  if (!Parse(seeds, batch.seeds) || batch.seeds < 1 || batch.seeds > 10000) {
    error = "'" + text + "': the seeds are a count from 1 to 10000";
    return false;
  }
  // Written as !(x > 0) so that NaN, which from_chars accepts for a double, is refused too;
  // infinity fails the upper limit of 1440.
  if (!Parse(minutes, batch.minutes) || !(batch.minutes > 0) || batch.minutes > 24 * 60) {
    error = "'" + text + "': the minutes are a number above 0 and at most a day";
    return false;
  }
  batches.push_back(batch);
  return true;
}

int LabPlan::sessions() const {
  int n = 0;
  for (const Batch& b : batches) n += b.seeds;
  return n;
}
