/*
 * Hashes recording text byte by byte and, in the same pass, counts the lines that hold a state
 * sample. The scan's progress lives in the members, so the text may arrive in pieces split
 * anywhere and gives the same result. Write prints both figures as the closing line and changes
 * nothing.
 */
#include "engine/replay/RecordingCheck.h"

namespace engine {

namespace {
constexpr char kState[] = "state";
constexpr int kStateSize = 5;
}  // namespace

void RecordingCheck::Add(const char* data, size_t size) {
  for (size_t i = 0; i < size; ++i) {
    const char c = data[i];
    hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // Counts "<frame> state ..." lines as they go by, in whatever pieces they come.
    const bool end = c == '\n';
    switch (scan_) {
      case Scan::LineStart:
        scan_ = c >= '0' && c <= '9' ? Scan::Frame : Scan::Rest;
        break;
      case Scan::Frame:
        if (c == ' ') {
          scan_ = Scan::Word;
          matched_ = 0;
        } else if (c < '0' || c > '9') {
          scan_ = Scan::Rest;
        }
        break;
      case Scan::Word:
        if (matched_ < kStateSize && c == kState[matched_]) {
          ++matched_;
        } else {
          // The byte after the fifth letter decides: "12 state a=1" counts at the space, "12
          // states" does not.
          if (matched_ == kStateSize && (c == ' ' || end)) ++samples_;
          scan_ = Scan::Rest;
        }
        break;
      case Scan::Rest:
        break;
    }
    if (end) scan_ = Scan::LineStart;
  }
}

size_t RecordingCheck::Write(char* out) const {
  size_t n = 0;
  for (const char* p = "check "; *p; ++p) out[n++] = *p;
  char digits[24];
  int count = 0;
  uint64_t v = static_cast<uint64_t>(samples_ < 0 ? 0 : samples_);
  do {
    // Digits come out lowest first, so they are copied back in reverse.
    digits[count++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (count > 0) out[n++] = digits[--count];
  out[n++] = ' ';
  // Highest four bits first, leading zeros kept.
  for (int shift = 60; shift >= 0; shift -= 4) out[n++] = "0123456789abcdef"[(hash_ >> shift) & 0xf];
  out[n++] = '\n';
  return n;
}

std::string RecordingCheck::Line() const {
  char line[kLineSize];
  return std::string(line, Write(line));
}

}  // namespace engine
