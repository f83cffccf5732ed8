#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Text appended into blocks reserved up front, so that writing a line allocates nothing
// until a block is full; then a new block is linked on and nothing written ever moves.
// What readers see grows a whole line at a time (up to the last '\n' appended), so a
// crash handler that writes the parts out from a signal sees complete lines only, and
// never a block being copied or freed. Numbers are written with std::to_chars: floats
// in their shortest form that reads back to the same bits.
class TextBuffer {
public:
  explicit TextBuffer(size_t blockSize);
  ~TextBuffer();
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  void Append(std::string_view text);
  void Append(char c) { Append(std::string_view(&c, 1)); }
  void AppendInt(int64_t value);
  void AppendUnsigned(uint64_t value);
  void AppendFloat(float value);
  void AppendDouble(double value);
  void AppendHex(uint64_t value);

  // Calls part(const char* data, size_t size) for each block's complete lines, in order.
  // Safe in a signal handler: it only reads pointers and sizes published with atomics.
  template <class Part>
  void ForEachPart(Part&& part) const {
    for (const Block* b = &head_; b; b = b->next.load(std::memory_order_acquire)) {
      const size_t size = b->published.load(std::memory_order_acquire);
      if (size > 0) part(static_cast<const char*>(b->data), size);
    }
  }
  // The complete lines as one string (allocates; not for a signal handler).
  std::string str() const;
  // Bytes of complete lines.
  size_t size() const;
  // Bytes reserved in all blocks.
  size_t capacity() const;

private:
  struct Block {
    char* data = nullptr;
    size_t capacity = 0;
    size_t used = 0;                   // written, by the owner only
    std::atomic<size_t> published{0};  // readable: ends at a line's end
    std::atomic<Block*> next{nullptr};
  };
  static_assert(std::atomic<size_t>::is_always_lock_free && std::atomic<Block*>::is_always_lock_free,
                "a signal handler reads these");

  Block* Grow();
  void Publish();

  Block head_;
  Block* tail_ = &head_;         // the block being written
  Block* unpublished_ = &head_;  // the first block whose newest bytes readers cannot see yet
  size_t blockSize_;
};

}  // namespace engine
