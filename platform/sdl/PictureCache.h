#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace platform {

// Picture files (an ad's creatives) as GL textures, first row at the top, read with
// stb_image the first frame they are drawn. A file written again since (a new creative
// under the same name) is read again; one that cannot be read gives its reason once and
// no texture until it changes. An entry unused for a few seconds is freed.
class PictureCache {
public:
  static constexpr int kMaxSide = 4096;          // pixels: larger pictures are refused
  static constexpr int64_t kUnusedFrames = 120;  // frames an entry survives unused

  PictureCache() = default;
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The texture of the file at `path`, or 0. `error` is set only when a file is first
  // found unreadable.
  unsigned Get(const std::string& path, std::string& error);
  void NextFrame() { ++frame_; }
  void Collect();
  size_t size() const { return entries_.size(); }

private:
  struct Entry {
    unsigned texture = 0;
    std::filesystem::file_time_type written{};
    uintmax_t bytes = 0;
    int64_t lastUsed = 0;
  };
  static bool Load(const std::string& path, Entry& entry, std::string& error);

  std::unordered_map<std::string, Entry> entries_;
  int64_t frame_ = 0;
};

}  // namespace platform
