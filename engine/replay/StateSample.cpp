/*
 * Fills fixed-size samples of named figures, tells in words how two samples differ, and hashes
 * bytes for figures too large to store. Both Add methods get their slot from Next, and Differences
 * matches fields by name, so their order doesn't matter.
 */
#include "engine/replay/StateSample.h"

#include <cstdio>

namespace engine {

StateSample::Field& StateSample::Next(const char* name) {
  // Returning a spare field lets the Add methods write without a check of their own; `count`
  // doesn't move, so it never shows up in a sample.
  static Field overflow;  // a probe that gives more than kMaxFields loses the rest
  if (count >= kMaxFields) return overflow;
  Field& f = fields[static_cast<size_t>(count++)];
  f = Field();
  // Cuts a name to 23 characters and always ends it with a zero, which strcmp relies on.
  std::snprintf(f.name.data(), f.name.size(), "%s", name);
  return f;
}

void StateSample::AddNumber(const char* name, double value) { Next(name).number = value; }

void StateSample::AddDigest(const char* name, uint64_t value) {
  Field& f = Next(name);
  f.digest = value;
  f.isDigest = true;
}

// Called on the expected sample, so "12 -> 14" reads expected, then actual. Fields found only in
// `actual` are not reported.
std::string StateSample::Differences(const StateSample& actual) const {
  std::string out;
  auto add = [&out](const std::string& part) { out += (out.empty() ? "" : ", ") + part; };
  for (int i = 0; i < count; ++i) {
    const Field& want = fields[static_cast<size_t>(i)];
    const Field* got = nullptr;
    for (int j = 0; j < actual.count; ++j)
      if (std::strcmp(actual.fields[static_cast<size_t>(j)].name.data(), want.name.data()) == 0)
        got = &actual.fields[static_cast<size_t>(j)];
    if (!got) {
      add(std::string(want.name.data()) + " missing");
    } else if (!(want == *got)) {
      if (want.isDigest || got->isDigest) {
        add(std::string(want.name.data()) + " differ");
      } else {
        char text[96];
        std::snprintf(text, sizeof text, "%s %.9g -> %.9g", want.name.data(), want.number, got->number);
        add(text);
      }
    }
  }
  return out;
}

void Digest::Add(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    // Mixing in the byte before multiplying makes the result depend on byte order; the product
    // wraps at 64 bits.
    hash_ ^= bytes[i];
    hash_ *= 1099511628211ull;
  }
}

}  // namespace engine
