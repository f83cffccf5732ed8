#pragma once
#include <charconv>
#include <string_view>

namespace engine {

// Floats as text, the way std::to_chars and std::from_chars write and read them: the
// shortest text that reads back as the same value, and strict reading (the whole text,
// no leading space or '+', no locale). Saved progress, recordings and reports carry
// these texts from one platform to another, so every build must give the same bytes;
// where the standard library lacks the float overloads (the WebAssembly one), fmt
// writes the same shortest form and the C library reads it.
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);

}  // namespace engine
