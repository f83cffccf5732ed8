#include "platform/sdl/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>  // implemented in Debian's libstb

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/RegularFile.h"

namespace platform {

bool WriteScreenshot(const std::string& path, glm::ivec2 size, std::string& error) {
  if (size.x <= 0 || size.y <= 0) {
    error = "the window has no size";
    return false;
  }
  const size_t row = static_cast<size_t>(size.x) * 3;
  std::vector<unsigned char> pixels(row * static_cast<size_t>(size.y));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL's first row is the bottom one; PNG starts at the top.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < size.y; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(size.y - 1 - y) * row, row,
                flipped.data() + static_cast<size_t>(y) * row);
  // Encoded in memory, then written as every file of ours is: through a temporary file,
  // replacing only a regular file or nothing.
  std::string png;
  const auto append = [](void* out, void* data, int n) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<size_t>(n));
  };
  if (!stbi_write_png_to_func(append, &png, size.x, size.y, 3, flipped.data(), static_cast<int>(row))) {
    error = "cannot write " + path + ": cannot encode the picture";
    return false;
  }
  return engine::RegularFile::Replace(path, png, error);
}

}  // namespace platform
