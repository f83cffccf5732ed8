#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The last line of a recording the game writes: how many state samples the text before
// it holds and a digest of all of that text,
//   check <samples> <digest, 16 hex digits>
// so a recording with samples deleted, lines changed or its end cut off is refused
// instead of replayed as if it matched. The digest (FNV-1a, 64 bits) catches edits and
// damage, not a forger, who could compute it again. Adding text allocates nothing: the
// crash handler seals what it writes with it.
class RecordingCheck {
public:
  static constexpr size_t kLineSize = 64;  // bytes, the longest line Write makes

  void Add(const char* data, size_t size);
  void Add(std::string_view text) { Add(text.data(), text.size()); }
  int64_t samples() const { return samples_; }
  uint64_t digest() const { return hash_; }

  // Writes the line, newline included, into `out` (kLineSize bytes); returns its length.
  size_t Write(char* out) const;
  std::string Line() const;

private:
  enum class Scan { LineStart, Frame, Word, Rest };

  uint64_t hash_ = 14695981039346656037ull;
  int64_t samples_ = 0;
  Scan scan_ = Scan::LineStart;
  int matched_ = 0;  // letters of "state" matched in the line's first word after its frame
};

}  // namespace engine
