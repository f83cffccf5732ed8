#include "platform/sdl/LibraryMessages.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#if BULWARK_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/app/Log.h"

namespace platform {

namespace {

constexpr size_t kGatheredBytes = 160;  // enough for the first complaints; the rest are counted

// While gathering, the libraries' lines are kept for the one line the caller writes.
struct Gathering {
  bool on = false;
  std::string text;
  int lines = 0;
};
Gathering gathering;

void Say(const std::string& line) {
  if (!gathering.on) {
    engine::Log::Current().Debug(line);
    return;
  }
  if (gathering.lines++ == 0)
    gathering.text = line.substr(0, kGatheredBytes);
  else if (gathering.text.size() + 2 + line.size() <= kGatheredBytes)
    gathering.text += "; " + line;
}

void FromSdl(void*, int category, SDL_LogPriority priority, const char* message) {
  Say("SDL (category " + std::to_string(category) + ", priority " + std::to_string(static_cast<int>(priority)) +
      "): " + message);
}

#if BULWARK_HAS_ALSA
void FromAlsa(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string where = std::string(file ? file : "?") + ":" + std::to_string(line) + " " + (function ? function : "");
  if (err) where += " (" + std::string(snd_strerror(err)) + ")";
  Say("ALSA " + where + ": " + text);
}
#endif

}  // namespace

void LibraryMessages::RouteToLog() {
  SDL_LogSetOutputFunction(FromSdl, nullptr);
#if BULWARK_HAS_ALSA
  snd_lib_error_set_handler(FromAlsa);
#endif
}

void LibraryMessages::StartGathering() { gathering = Gathering{true, {}, 0}; }

std::string LibraryMessages::StopGathering() {
  Gathering done = std::move(gathering);
  gathering = Gathering{};
  if (done.lines == 0) return {};
  return done.lines == 1 ? done.text : std::to_string(done.lines) + " messages, first: " + done.text;
}

void LibraryMessages::Restore() {
  SDL_LogSetOutputFunction(nullptr, nullptr);
#if BULWARK_HAS_ALSA
  snd_lib_error_set_handler(nullptr);
#endif
}

}  // namespace platform
