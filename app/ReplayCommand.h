#pragma once
#include <cstdint>
#include <optional>
#include <string>

#if BULWARK_WINDOWED
#include "platform/sdl/SdlRunner.h"
#endif

namespace engine {
class Scene;
struct Recording;
}  // namespace engine

// `--replay FILE`: plays a recording or a hand-written script back, headless or in a
// window, and with `--verify` says whether it played the same.
struct ReplayCommand {
  struct Options {
    std::string path;
    bool verify = false;
    double speed = 0;  // times real time; 0: headless as fast as it goes, a window at 1
    bool headless = true;
    std::optional<uint64_t> seed;  // replaces the recording's own
#if BULWARK_WINDOWED
    platform::SdlRunner::Options window;
#endif
    std::string report;   // a run report at the end, as a normal run writes
    std::string content;  // the folder of content files to play with; the installed ones when empty
  };

  // The process exit status: 0; 1 when --verify finds a difference, or the build, seed
  // or content files differ; 2 when the file cannot be replayed at all.
  static int Run(const Options& options);

  // Reads and parses `path`; false with `error` naming the file and what is wrong.
  static bool Load(const std::string& path, engine::Recording& out, std::string& error);

  // Builds the game in `scene` (made with `seed`, the seed to play) as the recorded run began: its
  // saved progress in memory, its ad network, the content files in `content` (the
  // installed ones when empty). False with `error` when the recording cannot be played;
  // `sameContent` says whether those files are the ones it was recorded with, each one
  // that differs named on stderr for `path`.
  static bool SetUp(engine::Scene& scene, uint64_t seed, const engine::Recording& recording, const std::string& content,
                    const std::string& path, bool& sameContent, std::string& error);
};
