/*
 * Loads libmpv at run time and fills a table of pointers to its functions. Get runs Open once and
 * keeps the outcome, so later callers share the same table or the same reason for failure. Opened
 * reads a separate flag and never triggers the load.
 */
#include "platform/sdl/MpvLibrary.h"

#include <atomic>

#include "engine/io/SharedLibrary.h"

namespace platform {

namespace {

std::atomic<bool> opened{false};

struct Loaded {
  MpvLibrary library;
  std::string error;  // empty: loaded
};

Loaded Open() {
  Loaded loaded;
  engine::SharedLibrary file;
  std::string reasons;
  if (!file.Open({MpvLibrary::kFileNames[0], MpvLibrary::kFileNames[1]}, reasons)) {
    loaded.error = "no video library here (" + reasons + "): clips are not shown";
    return loaded;
  }
  // Set before the lookups, so Opened can be true while Get gives nullptr because a function is
  // missing.
  opened = true;
  MpvLibrary& m = loaded.library;
  file.Find("mpv_create", m.create);
  file.Find("mpv_set_option_string", m.setOptionString);
  file.Find("mpv_initialize", m.initialize);
  file.Find("mpv_error_string", m.errorString);
  file.Find("mpv_terminate_destroy", m.terminateDestroy);
  file.Find("mpv_command_async", m.commandAsync);
  file.Find("mpv_set_property_async", m.setPropertyAsync);
  file.Find("mpv_get_property", m.getProperty);
  file.Find("mpv_wait_event", m.waitEvent);
  file.Find("mpv_render_context_create", m.renderContextCreate);
  file.Find("mpv_render_context_set_update_callback", m.renderContextSetUpdateCallback);
  file.Find("mpv_render_context_update", m.renderContextUpdate);
  file.Find("mpv_render_context_render", m.renderContextRender);
  file.Find("mpv_render_context_free", m.renderContextFree);
  if (!file.missing().empty()) loaded.error = file.missing() + ": clips are not shown";
  return loaded;  // never closed: see the header
}

}  // namespace

const MpvLibrary* MpvLibrary::Get(std::string& error) {
  // Concurrent first callers wait here until Open has finished. A failure is kept too: a library
  // installed later is not seen until the next run.
  static const Loaded loaded = Open();  // once per process, whichever thread asks first
  error = loaded.error;
  return loaded.error.empty() ? &loaded.library : nullptr;
}

bool MpvLibrary::Opened() { return opened; }

}  // namespace platform
