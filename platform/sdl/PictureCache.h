#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/PictureDecoder.h"

namespace platform {

// Picture files (an ad's creatives) as GL textures, first row at the top. A file is read
// on the decoder's thread from the first frame it is drawn, and its texture made on the
// frame thread at the start of a later frame; until then Get gives 0 and Waiting says so. A
// file written again since (a new creative under the same name) is read again, the old
// texture drawn meanwhile; one that cannot be read gives its reason once and no texture
// until it changes. An entry unused for a few seconds is freed.
class PictureCache {
public:
  static constexpr int kMaxSide = 4096;          // pixels: larger pictures are refused
  static constexpr int64_t kUnusedFrames = 120;  // frames an entry survives unused

  PictureCache() = default;
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The texture of the file at `path`, or 0. `error` is set only once for a file found
  // unreadable.
  unsigned Get(const std::string& path, std::string& error);
  // Whether the file's first read is still on its way (nothing to draw yet, not a failure).
  bool Waiting(const std::string& path) const {
    auto it = entries_.find(path);
    return it != entries_.end() && it->second.ticket != 0 && it->second.texture == 0;
  }
  // Turns the reads finished since into textures (GL thread).
  void NextFrame();
  void Collect();
  size_t size() const { return entries_.size(); }
  PictureDecoder& decoder() { return decoder_; }

private:
  struct Entry {
    unsigned texture = 0;
    std::filesystem::file_time_type written{};
    uintmax_t bytes = 0;
    int64_t lastUsed = 0;
    uint64_t ticket = 0;  // the read this entry waits for
    std::string error;    // given out by the next Get
  };
  static void Upload(const PictureDecoder::Result& read, Entry& entry);
  static void Drop(Entry& entry);

  std::unordered_map<std::string, Entry> entries_;
  PictureDecoder decoder_{kMaxSide};
  std::vector<PictureDecoder::Result> finished_;
  uint64_t nextTicket_ = 0;
  int64_t frame_ = 0;
};

}  // namespace platform
