#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Reads a command-line count: decimal digits only (no sign, no spaces, no exponent),
// from 0 to `max`. On a refusal `error` says what was expected, quoting at most the
// start of a long text.
bool ParseWholeNumber(std::string_view text, uint64_t max, uint64_t& value, std::string& error);
