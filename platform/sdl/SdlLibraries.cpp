/*
 * Defines the SDL, SDL_ttf and SDL_mixer functions the game calls as thin forwarders to the real
 * ones, which are looked up in shared libraries opened at run time. The three X lists drive
 * everything: each entry becomes a pointer field in Functions, a lookup by name in Open and an
 * extern "C" definition at the end. Libraries() does the opening once, on first use, and keeps the
 * outcome for the life of the process. Load reports that outcome as text, whereas a forwarder
 * called when opening failed ends the program, so a caller that wants to handle the failure must
 * ask Load first.
 */
#include "platform/sdl/SdlLibraries.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>

#include "engine/io/SharedLibrary.h"

// Every SDL function the game calls, as X(result, name, parameters, arguments). A name
// missing here fails the link; a signature that differs from the header fails the build.
// clang-format off
#define SDL_FUNCTIONS(X) \
  X(SDL_Surface*, SDL_ConvertSurfaceFormat, (SDL_Surface *src, Uint32 pixel_format, Uint32 flags), (src, pixel_format, flags)) \
  X(SDL_Surface*, SDL_CreateRGBSurfaceWithFormatFrom, (void *pixels, int width, int height, int depth, int pitch, Uint32 format), (pixels, width, height, depth, pitch, format)) \
  X(SDL_Window*, SDL_CreateWindow, (const char *title, int x, int y, int w, int h, Uint32 flags), (title, x, y, w, h, flags)) \
  X(void, SDL_DestroyWindow, (SDL_Window *window), (window)) \
  X(void, SDL_FreeSurface, (SDL_Surface *surface), (surface)) \
  X(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window *window), (window)) \
  X(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context)) \
  X(void, SDL_GL_GetDrawableSize, (SDL_Window *window, int *w, int *h), (window, w, h)) \
  X(void*, SDL_GL_GetProcAddress, (const char *proc), (proc)) \
  X(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value)) \
  X(int, SDL_GL_SetSwapInterval, (int interval), (interval)) \
  X(void, SDL_GL_SwapWindow, (SDL_Window *window), (window)) \
  X(void, SDL_GameControllerClose, (SDL_GameController *gamecontroller), (gamecontroller)) \
  X(SDL_GameController*, SDL_GameControllerFromInstanceID, (SDL_JoystickID joyid), (joyid)) \
  X(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController *gamecontroller), (gamecontroller)) \
  X(Sint16, SDL_GameControllerGetAxis, (SDL_GameController *gamecontroller, SDL_GameControllerAxis axis), (gamecontroller, axis)) \
  X(Uint8, SDL_GameControllerGetButton, (SDL_GameController *gamecontroller, SDL_GameControllerButton button), (gamecontroller, button)) \
  X(const char*, SDL_GameControllerGetStringForButton, (SDL_GameControllerButton button), (button)) \
  X(SDL_bool, SDL_GameControllerHasRumble, (SDL_GameController *gamecontroller), (gamecontroller)) \
  X(SDL_GameController*, SDL_GameControllerOpen, (int joystick_index), (joystick_index)) \
  X(int, SDL_GameControllerRumble, (SDL_GameController *gamecontroller, Uint16 low_frequency_rumble, Uint16 high_frequency_rumble, Uint32 duration_ms), (gamecontroller, low_frequency_rumble, high_frequency_rumble, duration_ms)) \
  X(const char*, SDL_GetCurrentAudioDriver, (), ()) \
  X(const char*, SDL_GetCurrentVideoDriver, (), ()) \
  X(int, SDL_GetDisplayBounds, (int displayIndex, SDL_Rect *rect), (displayIndex, rect)) \
  X(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect *rect), (displayIndex, rect)) \
  X(const char*, SDL_GetError, (), ()) \
  X(SDL_Keycode, SDL_GetKeyFromName, (const char *name), (name)) \
  X(const char*, SDL_GetKeyName, (SDL_Keycode key), (key)) \
  X(int, SDL_GetNumVideoDisplays, (), ()) \
  X(Uint64, SDL_GetTicks64, (), ()) \
  X(int, SDL_GetWindowBordersSize, (SDL_Window *window, int *top, int *left, int *bottom, int *right), (window, top, left, bottom, right)) \
  X(Uint32, SDL_GetWindowFlags, (SDL_Window *window), (window)) \
  X(void, SDL_GetWindowPosition, (SDL_Window *window, int *x, int *y), (window, x, y)) \
  X(void, SDL_GetWindowSize, (SDL_Window *window, int *w, int *h), (window, w, h)) \
  X(void, SDL_HapticClose, (SDL_Haptic *haptic), (haptic)) \
  X(SDL_Haptic*, SDL_HapticOpenFromJoystick, (SDL_Joystick *joystick), (joystick)) \
  X(int, SDL_HapticRumbleInit, (SDL_Haptic *haptic), (haptic)) \
  X(int, SDL_HapticRumblePlay, (SDL_Haptic *haptic, float strength, Uint32 length), (haptic, strength, length)) \
  X(int, SDL_HapticRumbleSupported, (SDL_Haptic *haptic), (haptic)) \
  X(int, SDL_Init, (Uint32 flags), (flags)) \
  X(int, SDL_InitSubSystem, (Uint32 flags), (flags)) \
  X(SDL_bool, SDL_IntersectRect, (const SDL_Rect *A, const SDL_Rect *B, SDL_Rect *result), (A, B, result)) \
  X(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index)) \
  X(void, SDL_JoystickClose, (SDL_Joystick *joystick), (joystick)) \
  X(SDL_bool, SDL_JoystickGetAttached, (SDL_Joystick *joystick), (joystick)) \
  X(int, SDL_JoystickIsHaptic, (SDL_Joystick *joystick), (joystick)) \
  X(SDL_Joystick*, SDL_JoystickOpen, (int device_index), (device_index)) \
  X(void, SDL_LogSetOutputFunction, (SDL_LogOutputFunction callback, void *userdata), (callback, userdata)) \
  X(int, SDL_NumJoysticks, (), ()) \
  X(int, SDL_OpenURL, (const char *url), (url)) \
  X(int, SDL_PollEvent, (SDL_Event *event), (event)) \
  X(void, SDL_Quit, (), ()) \
  X(void, SDL_QuitSubSystem, (Uint32 flags), (flags)) \
  X(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value)) \
  X(SDL_bool, SDL_SetHintWithPriority, (const char *name, const char *value, SDL_HintPriority priority), (name, value, priority)) \
  X(int, SDL_SetWindowFullscreen, (SDL_Window *window, Uint32 flags), (window, flags)) \
  X(void, SDL_SetWindowIcon, (SDL_Window *window, SDL_Surface *icon), (window, icon)) \
  X(int, SDL_ShowCursor, (int toggle), (toggle)) \
  X(int, SDL_WaitEventTimeout, (SDL_Event *event, int timeout), (event, timeout)) \
  X(char*, SDL_getenv, (const char *name), (name)) \
  X(int, SDL_setenv, (const char *name, const char *value, int overwrite), (name, value, overwrite))

// Kept apart from the SDL list because Open searches each list in its own library; an entry in the
// wrong list would be looked for in the wrong file.
#define TTF_FUNCTIONS(X) \
  X(void, TTF_CloseFont, (TTF_Font *font), (font)) \
  X(int, TTF_FontHeight, (const TTF_Font *font), (font)) \
  X(int, TTF_Init, (), ()) \
  X(TTF_Font*, TTF_OpenFont, (const char *file, int ptsize), (file, ptsize)) \
  X(void, TTF_Quit, (), ()) \
  X(SDL_Surface*, TTF_RenderUTF8_Blended_Wrapped, (TTF_Font *font, const char *text, SDL_Color fg, Uint32 wrapLength), (font, text, fg, wrapLength))

// As in the other lists, the parameters are written twice: with types for the forwarder's
// signature, and as bare names for the call it makes. Both must keep the same order, since two
// swapped arguments of the same type would still compile.
#define MIXER_FUNCTIONS(X) \
  X(int, Mix_AllocateChannels, (int numchans), (numchans)) \
  X(void, Mix_CloseAudio, (), ()) \
  X(int, Mix_ExpireChannel, (int channel, int ticks), (channel, ticks)) \
  X(void, Mix_FreeChunk, (Mix_Chunk *chunk), (chunk)) \
  X(Mix_Chunk*, Mix_GetChunk, (int channel), (channel)) \
  X(int, Mix_HaltChannel, (int channel), (channel)) \
  X(int, Mix_OpenAudioDevice, (int frequency, Uint16 format, int channels, int chunksize, const char *device, int allowed_changes), (frequency, format, channels, chunksize, device, allowed_changes)) \
  X(void, Mix_Pause, (int channel), (channel)) \
  X(int, Mix_PlayChannel, (int channel, Mix_Chunk *chunk, int loops), (channel, chunk, loops)) \
  X(int, Mix_Playing, (int channel), (channel)) \
  X(Mix_Chunk*, Mix_QuickLoad_RAW, (Uint8 *mem, Uint32 len), (mem, len)) \
  X(void, Mix_Resume, (int channel), (channel)) \
  X(int, Mix_Volume, (int channel, int volume), (channel, volume))
// clang-format on

namespace platform {

namespace {

// One pointer for each listed function, under the function's own name. All are null until Open
// fills them.
struct Functions {
// The type comes from the SDL header, so a pointer cannot drift from the real declaration. The
// leading :: picks the global function rather than the field of the same name; SDL_Init becomes
// `decltype(&::SDL_Init) SDL_Init = nullptr;`.
#define BULWARK_DECLARE(result, name, parameters, arguments) decltype(&::name) name = nullptr;
  SDL_FUNCTIONS(BULWARK_DECLARE)
  TTF_FUNCTIONS(BULWARK_DECLARE)
  MIXER_FUNCTIONS(BULWARK_DECLARE)
#undef BULWARK_DECLARE
};

// Both halves travel together because the pointers may be used only when `error` is empty; after a
// failure some or all of them can still be null.
struct Loaded {
  Functions functions;
  std::string error;  // empty: loaded
};

// Tries a single file name and writes `error` only on failure, with the loader's own reason in
// brackets.
bool OpenOne(engine::SharedLibrary& file, const char* fileName, std::string& error) {
  std::string why;
  if (file.Open({fileName}, why)) return true;
  error = "no " + std::string(fileName) + " here (" + why + ")";
  return false;
}

Loaded Open() {
  Loaded loaded;
  std::string& error = loaded.error;
  // The pointers gathered below outlive these three objects, so they depend on the libraries
  // staying loaded after a SharedLibrary is destroyed.
  engine::SharedLibrary sdl, text, sound;
  // Stops at the first library that does not open, so the error names that one and no function is
  // looked up at all.
  if (!OpenOne(sdl, SdlLibraries::kSdl, error) || !OpenOne(text, SdlLibraries::kText, error) ||
      !OpenOne(sound, SdlLibraries::kSound, error))
    return loaded;
  Functions& f = loaded.functions;
  // The library that BULWARK_FIND searches. It has to be switched before each list is expanded.
  engine::SharedLibrary* in = &sdl;
// For SDL_Init this becomes `in->Find("SDL_Init", f.SDL_Init);`. The result is not checked here;
// the files are asked for missing names once all three lists are done.
#define BULWARK_FIND(result, name, parameters, arguments) in->Find(#name, f.name);
  SDL_FUNCTIONS(BULWARK_FIND)
  in = &text;
  TTF_FUNCTIONS(BULWARK_FIND)
  in = &sound;
  MIXER_FUNCTIONS(BULWARK_FIND)
#undef BULWARK_FIND
  for (const engine::SharedLibrary* file : {&sdl, &text, &sound})
    if (error.empty()) error = file->missing();
  // If several libraries lack functions, only the first report is kept, in the order SDL, text,
  // sound. The pointers that were found are returned as well, but the error keeps Opened from
  // handing them out.
  return loaded;
}

// A local static is initialised exactly once, even if several threads arrive together. A failure
// is remembered too: a library installed while the game runs is not noticed until the next start.
const Loaded& Libraries() {
  static const Loaded loaded = Open();
  return loaded;
}

// The functions, for the definitions below; a call before a successful Load has nothing to
// go to and says why rather than jumping through an empty pointer.
const Functions& Opened() {
  // This opens the libraries itself if nothing has yet, so a forwarder also works without an
  // earlier Load as long as the libraries are there.
  const Loaded& loaded = Libraries();
  if (!loaded.error.empty()) {
    std::fprintf(stderr, "bulwark: SDL is needed here: %s\n", loaded.error.c_str());
    // The forwarders have SDL's own signatures, many of which cannot carry an error, so there is
    // no way to hand this failure back to the caller.
    std::abort();
  }
  return loaded.functions;
}

}  // namespace

// Overwrites `error` in either case, leaving it empty on success. Later calls only repeat the
// first outcome.
bool SdlLibraries::Load(std::string& error) {
  error = Libraries().error;
  return error.empty();
}

}  // namespace platform

extern "C" {
// SDL_Init becomes `int SDL_Init(Uint32 flags) { return platform::Opened().SDL_Init(flags); }`.
// The same form serves the void functions, since C++ lets a void function return a void
// expression. Each call passes through Opened, so the error check comes before the pointer is
// used.
#define BULWARK_DEFINE(result, name, parameters, arguments) \
  result name parameters { return platform::Opened().name arguments; }
// The definitions need C linkage and global scope to be the very functions the SDL headers
// declare; callers then include those headers and link as usual.
SDL_FUNCTIONS(BULWARK_DEFINE)
TTF_FUNCTIONS(BULWARK_DEFINE)
MIXER_FUNCTIONS(BULWARK_DEFINE)
#undef BULWARK_DEFINE
}
