/*
 * Checks option values given as text and answers with an empty string or a sentence saying what is
 * wrong. The public checks share the small helpers at the top: the parsers demand that the whole
 * text is used, and Plain and Quoted keep bounds and bad input short in the messages. Some checks
 * also act: ServicesUrl trims its argument, WindowSize fills in the sides and DataDir may create
 * the folder.
 */
#include "app/OptionChecks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/app/NumberText.h"

namespace OptionChecks {

namespace {

// A bound as people write it: 3600, 0.5, 1000000000.
std::string Plain(double v) {
  char text[32];
  // Whole numbers avoid %g, which would print 1000000000 as 1e+09; below 1e15 they fit the buffer
  // easily.
  std::snprintf(text, sizeof text, v == std::floor(v) && std::abs(v) < 1e15 ? "%.0f" : "%.6g", v);
  return text;
}

std::string Quoted(const std::string& text) {
  // Up to 24 characters are shown whole; longer text is cut to its first 20 and dots.
  return "'" + (text.size() > 24 ? text.substr(0, 20) + "..." : text) + "'";
}

// The whole text as a finite double, or false.
bool ParseNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = engine::FloatFromChars(text.data(), end, value);
  // Stopping before the end means trailing text, so "12abc" is refused although 12 parses.
  return !text.empty() && result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool ParseSide(const char* begin, const char* end, int& side) {
  const auto result = std::from_chars(begin, end, side);
  return begin != end && result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::string ServicesUrl(std::string& text) {
  if (text.rfind("https://", 0) != 0) return "the services URL must start with https://";
  if (text.size() > 8 && text.back() == '/') text.pop_back();
  const std::string host = text.substr(8);
  if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos)
    return "expected https://host or https://host:port";
  // The port follows the last colon unless that colon is inside a bracketed address.
  const size_t colon = host.rfind(':');
  // "[::1]" ends in its bracket and has no port, while "[::1]:8443" goes on to check 8443.
  if (colon == std::string::npos || (host.front() == '[' && host.back() == ']')) return {};
  const std::string port = host.substr(colon + 1);
  int number = 0;
  if (colon == 0 || !ParseSide(port.data(), port.data() + port.size(), number) || number < 1 || number > 65535)
    return "the port must be a number from 1 to 65535, not " + Quoted(port);
  return {};
}

std::string WindowSize(const std::string& text, int& width, int& height) {
  const std::string expected = "expected WxH in pixels, e.g. 540x960";
  const size_t x = text.find('x');
  if (x == std::string::npos) return expected + ", not " + Quoted(text);
  int w = 0, h = 0;
  // The split is at the first x, so "540x960x2" fails on its second side, "960x2".
  if (!ParseSide(text.data(), text.data() + x, w) || !ParseSide(text.data() + x + 1, text.data() + text.size(), h))
    return expected + ", not " + Quoted(text);
  const std::string range = std::to_string(MIN_WINDOW_SIDE) + "x" + std::to_string(MIN_WINDOW_SIDE);
  if (w < MIN_WINDOW_SIDE || h < MIN_WINDOW_SIDE)
    return Quoted(text) + " is too small: the window is at least " + range;
  if (w > MAX_WINDOW_SIDE || h > MAX_WINDOW_SIDE)
    return Quoted(text) + " is too large: each side is at most " + std::to_string(MAX_WINDOW_SIDE);
  // Written only once both sides pass, so a refused size leaves the caller's values untouched.
  width = w;
  height = h;
  return {};
}

std::string NumberInRange(const std::string& text, double min, double max, const char* unit) {
  double v = 0;
  if (!ParseNumber(text, v) || v < min || v > max)
    return std::string("expected ") + unit + " from " + Plain(min) + " to " + Plain(max) + ", not " + Quoted(text);
  return {};
}

std::string NumberAbove(const std::string& text, double min, double max, const char* unit) {
  double v = 0;
  if (!ParseNumber(text, v) || v <= min || v > max)
    return std::string("expected ") + unit + " more than " + Plain(min) + " and at most " + Plain(max) + ", not " +
           Quoted(text);
  return {};
}

std::string DataDir(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A path whose status cannot be read also counts as absent here; the creation below then reports
  // the error.
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_directory(status)) return "'" + path + "' is not a directory";
    return {};
  }
  std::filesystem::create_directories(path, ec);
  if (ec) return "cannot create '" + path + "': " + ec.message();
  return {};
}

}  // namespace OptionChecks
