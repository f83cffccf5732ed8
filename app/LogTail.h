#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
class Log;
}

// The last lines of the log, kept in fixed slots so a crash handler can write them out
// without allocating. Installed in front of the log's sink; lines still go where they went.
class LogTail {
public:
  static constexpr size_t kLines = 64;
  static constexpr size_t kLineBytes = 240;  // longer lines are cut

  void Install(engine::Log& log);
  void Add(std::string_view line);
  // Calls `write(text, size)` for each kept line, oldest first; safe in a signal handler
  // as long as `write` is.
  template <class Write>
  void ForEach(Write&& write) const {
    const size_t n = count_ < kLines ? count_ : kLines;
    for (size_t i = 0; i < n; ++i) {
      const Slot& s = slots_[(count_ - n + i) % kLines];
      write(s.text.data(), s.size);
    }
  }
  // The kept lines, one per line, each after `prefix`.
  std::string Text(std::string_view prefix) const;

private:
  struct Slot {
    std::array<char, kLineBytes> text{};
    size_t size = 0;
  };
  std::array<Slot, kLines> slots_{};
  size_t count_ = 0;
};
