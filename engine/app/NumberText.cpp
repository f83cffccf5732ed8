/*
 * Converts floating-point values to and from text in the caller's buffer, forwarding to the
 * standard library where it has these overloads. Otherwise fmt writes and strtof or strtod reads,
 * with results reported in the same form: where the conversion stopped and an error code.
 */
#include "engine/app/NumberText.h"

#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace engine {

#if defined(__cpp_lib_to_chars)

std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

namespace {

template <class T>
std::to_chars_result Write(char* first, char* last, T value) {
  const auto written = fmt::format_to_n(first, static_cast<size_t>(last - first), "{}", value);
  // The reported size is the full length needed, even when the output was cut off: "0.125" in a
  // buffer of 4 gives 5, hence the error.
  if (written.size > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  return {written.out, std::errc()};
}

// What from_chars takes and strtod would take more loosely: an optional '-', then a
// number or inf/nan, never a space, a '+' or a hexadecimal prefix.
bool Plain(std::string_view text) {
  // The sign goes first so that the checks below see what follows it: "-+1" and "- 1" are refused
  // too.
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (text.empty()) return false;
  const char c = text.front();
  if (c == '+' || c == ' ' || (c >= '\t' && c <= '\r')) return false;
  return !(text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'));
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  if (!Plain(std::string_view(first, static_cast<size_t>(last - first)))) return {first, std::errc::invalid_argument};
  const std::string text(first, last);  // strtod needs an end
  char* end = nullptr;
  // The C functions set errno on a range error but do not reset it, so an old ERANGE would spoil a
  // good read.
  errno = 0;
  // Floats go through strtof because reading a double and narrowing it would round twice.
  const T read = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(text.c_str(), &end))
                                            : static_cast<T>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  // The end pointer lies in the local copy, so its offset is carried over: "2.5,7" stops at first
  // + 3.
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = read;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) { return Write(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value) { return Write(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}

#endif

}  // namespace engine
