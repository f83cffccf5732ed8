#pragma once
#include <string>

namespace platform {

// SDL and its text and sound libraries, opened when the first window opens rather than
// linked: together they bring some seventy libraries (X11, Wayland, the sound servers,
// the codecs), which a headless run, `--version` or `--help` should neither map nor pay
// for before main. The game's code calls SDL as usual: each function it uses is defined
// here, with the header's own signature, and goes through the opened library.
struct SdlLibraries {
  static constexpr const char* kSdl = "libSDL2-2.0.so.0";
  static constexpr const char* kText = "libSDL2_ttf-2.0.so.0";
  static constexpr const char* kSound = "libSDL2_mixer-2.0.so.0";

  // Opens the three, once per process, from any thread; false, with what is missing in
  // `error`, where one is not installed or lacks a function. A window needs this first:
  // a call into SDL without it ends the program with that reason.
  static bool Load(std::string& error);
};

}  // namespace platform
