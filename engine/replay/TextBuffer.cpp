/*
 * Keeps text in a chain of equal-sized blocks and shows it to readers only once it is published.
 * Append fills the tail block, links a new one when that is full, and publishes when the text it
 * was given ends in a newline. Readers walk from the head and use the published sizes alone, so
 * str and size leave out an unfinished line.
 */
#include "engine/replay/TextBuffer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "engine/app/NumberText.h"

namespace engine {

// The floor of 64 keeps Append moving: with blocks of no size it would link new ones forever.
TextBuffer::TextBuffer(size_t blockSize) : blockSize_(std::max<size_t>(blockSize, 64)) {
  head_.data = new char[blockSize_];
  head_.capacity = blockSize_;
}

TextBuffer::~TextBuffer() {
  Block* b = head_.next.load(std::memory_order_relaxed);
  while (b) {
    Block* next = b->next.load(std::memory_order_relaxed);
    delete[] b->data;
    delete b;
    b = next;
  }
  delete[] head_.data;
}

TextBuffer::Block* TextBuffer::Grow() {
  // Made whole before it is linked, so a reader that finds it finds it ready.
  auto* block = new Block;
  block->data = new char[blockSize_];
  block->capacity = blockSize_;
  tail_->next.store(block, std::memory_order_release);
  tail_ = block;
  return block;
}

void TextBuffer::Publish() {
  // A line can span blocks: 100 bytes put into empty 64-byte blocks publish 64, then 36. The tail
  // stays the next starting point, since it may still have room.
  for (Block* b = unpublished_; b; b = b->next.load(std::memory_order_relaxed))
    b->published.store(b->used, std::memory_order_release);
  unpublished_ = tail_;
  std::atomic_signal_fence(std::memory_order_seq_cst);
}

void TextBuffer::Append(std::string_view text) {
  // Noted first, because the loop below eats the text down to nothing.
  const bool endsLine = !text.empty() && text.back() == '\n';
  while (!text.empty()) {
    Block* block = tail_->used < tail_->capacity ? tail_ : Grow();
    const size_t n = std::min(text.size(), block->capacity - block->used);
    std::memcpy(block->data + block->used, text.data(), n);
    block->used += n;
    text.remove_prefix(n);
  }
  if (endsLine) Publish();
}

std::string TextBuffer::str() const {
  std::string out;
  out.reserve(size());
  ForEachPart([&out](const char* data, size_t n) { out.append(data, n); });
  return out;
}

size_t TextBuffer::size() const {
  size_t total = 0;
  ForEachPart([&total](const char*, size_t n) { total += n; });
  return total;
}

size_t TextBuffer::capacity() const {
  size_t total = 0;
  for (const Block* b = &head_; b; b = b->next.load(std::memory_order_acquire)) total += b->capacity;
  return total;
}

namespace {
// The shortest text std::to_chars gives, appended.
template <class... Args>
void AppendNumber(TextBuffer& out, Args... args) {
  char scratch[40];
  // to_chars writes no terminator, so the length comes from the end pointer it returns.
  const auto result = std::to_chars(scratch, scratch + sizeof scratch, args...);
  out.Append(std::string_view(scratch, static_cast<size_t>(result.ptr - scratch)));
}
template <class T>
void AppendFloatText(TextBuffer& out, T value) {
  char scratch[40];
  const auto result = FloatToChars(scratch, scratch + sizeof scratch, value);
  out.Append(std::string_view(scratch, static_cast<size_t>(result.ptr - scratch)));
}
}  // namespace

void TextBuffer::AppendInt(int64_t value) { AppendNumber(*this, value); }
void TextBuffer::AppendUnsigned(uint64_t value) { AppendNumber(*this, value); }
void TextBuffer::AppendFloat(float value) { AppendFloatText(*this, value); }
void TextBuffer::AppendDouble(double value) { AppendFloatText(*this, value); }
void TextBuffer::AppendHex(uint64_t value) { AppendNumber(*this, value, 16); }

}  // namespace engine
