#include "engine/replay/TextBuffer.h"

#include <charconv>
#include <cstring>

namespace engine {

TextBuffer::TextBuffer(size_t capacity) : data_(new char[capacity > 0 ? capacity : 1]), capacity_(capacity) {}

void TextBuffer::Reserve(size_t more) {
  if (size_ + more <= capacity_) return;
  size_t grown = capacity_ > 0 ? capacity_ * 2 : 64;
  while (grown < size_ + more) grown *= 2;
  std::unique_ptr<char[]> bigger(new char[grown]);
  std::memcpy(bigger.get(), data_.get(), size_);
  data_ = std::move(bigger);
  capacity_ = grown;
}

void TextBuffer::Append(std::string_view text) {
  Reserve(text.size());
  std::memcpy(data_.get() + size_, text.data(), text.size());
  size_ += text.size();
}

namespace {
// The shortest text std::to_chars gives, appended.
template <class... Args>
void AppendNumber(TextBuffer& out, Args... args) {
  char scratch[40];
  const auto result = std::to_chars(scratch, scratch + sizeof scratch, args...);
  out.Append(std::string_view(scratch, static_cast<size_t>(result.ptr - scratch)));
}
}  // namespace

void TextBuffer::AppendInt(int64_t value) { AppendNumber(*this, value); }
void TextBuffer::AppendUnsigned(uint64_t value) { AppendNumber(*this, value); }
void TextBuffer::AppendFloat(float value) { AppendNumber(*this, value); }
void TextBuffer::AppendDouble(double value) { AppendNumber(*this, value); }
void TextBuffer::AppendHex(uint64_t value) { AppendNumber(*this, value, 16); }

}  // namespace engine
