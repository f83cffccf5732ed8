#pragma once
#include <string>

// Checks of the command line's values that CLI11 does not make itself. Each returns an
// empty text for a good value, or what is wrong in words a player reads (no 300-digit
// bounds, no C++ float formatting).
namespace OptionChecks {

// "https://host[:port]" with nothing after it but an optional "/", which is removed; a
// port is 1 to 65535.
std::string ServicesUrl(std::string& text);
// "WxH" in whole pixels, each side from MIN_WINDOW_SIDE to MAX_WINDOW_SIDE.
constexpr int MIN_WINDOW_SIDE = 64;
constexpr int MAX_WINDOW_SIDE = 16384;
std::string WindowSize(const std::string& text, int& width, int& height);
// A finite decimal number from `min` to `max` (both included), of `unit` ("seconds"...);
// NaN and infinities are refused.
std::string NumberInRange(const std::string& text, double min, double max, const char* unit);
// The same with a lower bound that is excluded: more than `min`, at most `max`.
std::string NumberAbove(const std::string& text, double min, double max, const char* unit);
// A data directory: an existing directory, or a path where one is made now.
std::string DataDir(const std::string& path);

}  // namespace OptionChecks
