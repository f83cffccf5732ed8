/*
 * Accepts plain decimal digits up to a caller's limit, and writes the result only on success.
 */
#include "app/WholeNumber.h"

#include <charconv>

namespace {

// The text as a message quotes it: a long one cut short.
std::string Quoted(std::string_view text) {
  // 24 characters are quoted whole; 25 become the first 20 plus the dots.
  std::string quoted(text.substr(0, text.size() > 24 ? 20 : text.size()));
  if (quoted.size() < text.size()) quoted.append("...");
  return quoted;
}

}  // namespace

bool ParseWholeNumber(std::string_view text, uint64_t max, uint64_t& value, std::string& error) {
  const std::string expected = "expected a whole number from 0 to " + std::to_string(max);
  const std::string quoted = Quoted(text);
  bool digits = !text.empty();
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (!digits) {
    error = expected + ", not '" + quoted + "'";
    return false;
  }
  uint64_t n = 0;
  // On overflow from_chars leaves n at 0, which would pass the limit test, so ec must be checked
  // too.
  const auto result = std::from_chars(text.data(), text.data() + text.size(), n);
  if (result.ec != std::errc() || n > max) {
    error = expected + "; '" + quoted + "' is too large";
    return false;
  }
  value = n;
  return true;
}
