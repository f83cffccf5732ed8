/*
 * Checks that a text is all digits before converting it, so that each kind of refusal gets its own
 * message.
 */
#include "app/WholeNumber.h"

#include <charconv>

bool ParseWholeNumber(std::string_view text, uint64_t max, uint64_t& value, std::string& error) {
  const std::string expected = "expected a whole number from 0 to " + std::to_string(max);
  const std::string quoted = text.size() > 24 ? std::string(text.substr(0, 20)) + "..." : std::string(text);
  bool digits = !text.empty();
  // Needed because from_chars stops at the first other character and would take "12x" as 12.
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    error = expected + ", not '" + quoted + "'";
    return false;
  }
  uint64_t n = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  // The error code catches numbers beyond 64 bits, the comparison those above `max`; `value` is
  // untouched in both cases.
  if (result.ec != std::errc() || n > max) {
    error = expected + "; '" + quoted + "' is too large";
    return false;
  }
  value = n;
  return true;
}
