#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

// Text appended into one block reserved up front, so that writing a line allocates
// nothing until the block is full (then it doubles). Numbers are written with
// std::to_chars: floats in their shortest form that reads back to the same bits.
class TextBuffer {
public:
  explicit TextBuffer(size_t capacity);

  void Append(std::string_view text);
  void Append(char c) { Append(std::string_view(&c, 1)); }
  void AppendInt(int64_t value);
  void AppendUnsigned(uint64_t value);
  void AppendFloat(float value);
  void AppendDouble(double value);
  void AppendHex(uint64_t value);

  std::string_view view() const { return {data_.get(), size_}; }
  const char* data() const { return data_.get(); }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }

private:
  void Reserve(size_t more);

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace engine
