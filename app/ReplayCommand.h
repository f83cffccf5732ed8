#pragma once
#include <cstdint>
#include <optional>
#include <string>

#if BULWARK_WINDOWED
#include "platform/sdl/SdlRunner.h"
#endif

namespace engine {
struct Recording;
}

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
};
