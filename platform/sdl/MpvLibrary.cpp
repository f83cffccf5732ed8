#include "platform/sdl/MpvLibrary.h"

#include <dlfcn.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool> opened{false};

struct Loaded {
  MpvLibrary library;
  std::string error;  // empty: loaded
};

template <class Function>
bool Find(void* handle, const char* name, Function& out, std::string& error) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string("the video library has no ") + name;
  return out != nullptr;
}

Loaded Open() {
  Loaded loaded;
  void* handle = nullptr;
  std::string reasons;
  for (const char* name : MpvLibrary::kFileNames) {
    handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle) break;
    const char* why = dlerror();
    reasons += (reasons.empty() ? "" : "; ") + std::string(why ? why : name);
  }
  if (!handle) {
    loaded.error = "no video library here (" + reasons + "): clips are not shown";
    return loaded;
  }
  opened = true;
  MpvLibrary& m = loaded.library;
  std::string& e = loaded.error;
  Find(handle, "mpv_create", m.create, e);
  Find(handle, "mpv_set_option_string", m.setOptionString, e);
  Find(handle, "mpv_initialize", m.initialize, e);
  Find(handle, "mpv_error_string", m.errorString, e);
  Find(handle, "mpv_terminate_destroy", m.terminateDestroy, e);
  Find(handle, "mpv_command_async", m.commandAsync, e);
  Find(handle, "mpv_set_property_async", m.setPropertyAsync, e);
  Find(handle, "mpv_get_property", m.getProperty, e);
  Find(handle, "mpv_wait_event", m.waitEvent, e);
  Find(handle, "mpv_render_context_create", m.renderContextCreate, e);
  Find(handle, "mpv_render_context_set_update_callback", m.renderContextSetUpdateCallback, e);
  Find(handle, "mpv_render_context_update", m.renderContextUpdate, e);
  Find(handle, "mpv_render_context_render", m.renderContextRender, e);
  Find(handle, "mpv_render_context_free", m.renderContextFree, e);
  return loaded;  // never closed: see the header
}

}  // namespace

const MpvLibrary* MpvLibrary::Get(std::string& error) {
  static const Loaded loaded = Open();  // once per process, whichever thread asks first
  error = loaded.error;
  return loaded.error.empty() ? &loaded.library : nullptr;
}

bool MpvLibrary::Opened() { return opened; }

}  // namespace platform
