#include "platform/sdl/LibraryMessages.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

#if BULWARK_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/app/Log.h"

namespace platform {

namespace {

constexpr size_t kGatheredBytes = 160;  // enough for the first complaints; the rest are counted

// While gathering, the libraries' lines are kept for the one line the caller writes; they
// come from any thread (the sound device opens beside the frame thread, SDL watches for
// devices on one of its own).
struct Gathering {
  bool on = false;
  std::string text;
  int lines = 0;
};
std::mutex gatheringLock;
Gathering gathering;  // under gatheringLock

bool Gather(const std::string& line) {
  std::lock_guard<std::mutex> hold(gatheringLock);
  if (!gathering.on) return false;
  if (gathering.lines++ == 0)
    gathering.text = line.substr(0, kGatheredBytes);
  else if (gathering.text.size() + 2 + line.size() <= kGatheredBytes)
    gathering.text += "; " + line;
  return true;
}

void Say(const std::string& line) {
  if (!Gather(line)) engine::Log::Current().Debug(line);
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

void LibraryMessages::StartGathering() {
  std::lock_guard<std::mutex> hold(gatheringLock);
  gathering = Gathering{true, {}, 0};
}

std::string LibraryMessages::StopGathering() {
  Gathering done;
  {
    std::lock_guard<std::mutex> hold(gatheringLock);
    done = std::move(gathering);
    gathering = Gathering{};
  }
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
