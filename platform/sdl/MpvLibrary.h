#pragma once
#include <mpv/client.h>
#include <mpv/render.h>

#include <string>

namespace platform {

// libmpv, opened at run time by the first clip rather than linked: it brings some two
// hundred libraries of its own, which a run that plays no clip (every headless one, and
// a window until the promotion panel opens) should neither map nor pay for at start-up.
// A machine without it plays on with no clips. The declarations come from mpv's headers,
// so a changed signature fails the build rather than the call.
struct MpvLibrary {
  static constexpr const char* kFileNames[] = {"libmpv.so.2", "libmpv.so.1"};

  decltype(&mpv_create) create = nullptr;
  decltype(&mpv_set_option_string) setOptionString = nullptr;
  decltype(&mpv_initialize) initialize = nullptr;
  decltype(&mpv_error_string) errorString = nullptr;
  decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
  decltype(&mpv_command_async) commandAsync = nullptr;
  decltype(&mpv_set_property_async) setPropertyAsync = nullptr;
  decltype(&mpv_get_property) getProperty = nullptr;
  decltype(&mpv_wait_event) waitEvent = nullptr;
  decltype(&mpv_render_context_create) renderContextCreate = nullptr;
  decltype(&mpv_render_context_set_update_callback) renderContextSetUpdateCallback = nullptr;
  decltype(&mpv_render_context_update) renderContextUpdate = nullptr;
  decltype(&mpv_render_context_render) renderContextRender = nullptr;
  decltype(&mpv_render_context_free) renderContextFree = nullptr;

  // The library, opened by the first call from any thread and kept for the process's
  // life (its threads may outlive any one player); nullptr, with the reason in `error`,
  // where it is not installed or lacks a function.
  static const MpvLibrary* Get(std::string& error);
  // Whether it has been opened in this process (for checks: nothing else opens it).
  static bool Opened();
};

}  // namespace platform
