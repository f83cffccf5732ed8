/*
 * Installs callbacks that turn messages from SDL and, where built in, ALSA into debug lines of the
 * log that is current when each arrives, and removes them again.
 */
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

void FromSdl(void*, int category, SDL_LogPriority priority, const char* message) {
  engine::Log::Current().Debug("SDL (category " + std::to_string(category) + ", priority " +
                               std::to_string(static_cast<int>(priority)) + "): " + message);
}

#if BULWARK_HAS_ALSA
// Formats into a fixed buffer, so vsnprintf cuts a message after 511 characters.
void FromAlsa(const char* file, int line, const char* function, int err, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::string where = std::string(file ? file : "?") + ":" + std::to_string(line) + " " + (function ? function : "");
  if (err) where += " (" + std::string(snd_strerror(err)) + ")";
  engine::Log::Current().Debug("ALSA " + where + ": " + text);
}
#endif

}  // namespace

void LibraryMessages::RouteToLog() {
  SDL_LogSetOutputFunction(FromSdl, nullptr);
#if BULWARK_HAS_ALSA
  snd_lib_error_set_handler(FromAlsa);
#endif
}

void LibraryMessages::Restore() {
  SDL_LogSetOutputFunction(nullptr, nullptr);
#if BULWARK_HAS_ALSA
  snd_lib_error_set_handler(nullptr);
#endif
}

}  // namespace platform
