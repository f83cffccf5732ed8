#pragma once
// A frame written by the window tests, read back from PNG, and a colour check with a
// readable failure.
#include <gtest/gtest.h>
#include <stb_image.h>  // implemented in Debian's libstb

#include <cstdlib>
#include <glm/vec2.hpp>
#include <string>

namespace testpng {

struct Rgb {
  int r, g, b;
};

class Picture {
public:
  explicit Picture(const std::string& path) { data_ = stbi_load(path.c_str(), &width, &height, &channels_, 3); }
  ~Picture() { stbi_image_free(data_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  bool loaded() const { return data_ != nullptr; }
  // x from the left, y from the bottom, like the engine's screen points.
  Rgb At(glm::vec2 p) const {
    const int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
    const unsigned char* px = data_ + (static_cast<size_t>(y) * width + x) * 3;
    return {px[0], px[1], px[2]};
  }
  int width = 0, height = 0;

private:
  int channels_ = 0;
  unsigned char* data_ = nullptr;
};

inline ::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ") within "
                                       << tolerance;
}

}  // namespace testpng
