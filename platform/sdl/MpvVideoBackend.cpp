#include "platform/sdl/MpvVideoBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <mpv/render_gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/sdl/GlTexture.h"
#include "platform/sdl/MpvLibrary.h"

namespace platform {

namespace {

void* ProcAddress(void*, const char* name) { return SDL_GL_GetProcAddress(name); }

void OnFrameReady(void* flag) { static_cast<std::atomic<bool>*>(flag)->store(true); }

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// mpv expects GL's defaults and leaves them; the UI pass around it expects its own state.
// This keeps what either side may rely on across one render.
class GlStateKeeper {
public:
  GlStateKeeper() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment_);
    glGetIntegerv(GL_UNPACK_ROW_LENGTH, &unpackRowLength_);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment_);
    blend_ = glIsEnabled(GL_BLEND);
    depth_ = glIsEnabled(GL_DEPTH_TEST);
    cull_ = glIsEnabled(GL_CULL_FACE);
    scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
    // GL's defaults, as mpv wants them.
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
  }
  ~GlStateKeeper() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    glUseProgram(static_cast<GLuint>(program_));
    glBindVertexArray(static_cast<GLuint>(vertexArray_));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    glActiveTexture(static_cast<GLenum>(activeTexture_));
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, unpackRowLength_);
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment_);
    Set(GL_BLEND, blend_);
    Set(GL_DEPTH_TEST, depth_);
    Set(GL_CULL_FACE, cull_);
    Set(GL_SCISSOR_TEST, scissor_);
    glDepthMask(depthMask_);
  }
  GlStateKeeper(const GlStateKeeper&) = delete;
  GlStateKeeper& operator=(const GlStateKeeper&) = delete;

private:
  static void Set(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }

  GLint drawFramebuffer_ = 0, readFramebuffer_ = 0, viewport_[4] = {}, program_ = 0, vertexArray_ = 0;
  GLint arrayBuffer_ = 0, activeTexture_ = GL_TEXTURE0, texture_ = 0;
  GLint unpackAlignment_ = 4, unpackRowLength_ = 0, packAlignment_ = 4;
  GLboolean blend_ = GL_FALSE, depth_ = GL_FALSE, cull_ = GL_FALSE, scissor_ = GL_FALSE, depthMask_ = GL_TRUE;
};

}  // namespace

MpvVideoBackend::~MpvVideoBackend() {
  if (starter_.joinable()) starter_.join();
  if (!mpv_) mpv_ = core_;
  // The render context goes first, while the GL context is still current.
  if (render_) mpv().renderContextFree(render_);
  if (mpv_) mpv().terminateDestroy(mpv_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
}

// On the starter thread: the player's core, which needs no GL. Only core_, coreError_ and
// the two costs are written here, all read after the join.
void MpvVideoBackend::MakeCore() {
  auto start = std::chrono::steady_clock::now();
  library_ = MpvLibrary::Get(coreError_);  // the first clip of the run opens the library
  startCost_.library = MillisecondsSince(start);
  if (!library_) {
    coreDone_ = true;
    return;
  }
  start = std::chrono::steady_clock::now();
  mpv_handle* core = mpv().create();
  startCost_.create = MillisecondsSince(start);
  if (!core) {
    coreError_ = "the video player cannot be created";
    coreDone_ = true;
    return;
  }
  // Pictures go to our texture only; no user configuration, scripts or web helpers;
  // without a sound device the clip plays on silently. A downloaded file is played as
  // a clip and nothing else: a playlist or a reference inside it is never followed.
  const char* options[][2] = {{"vo", "libmpv"},
                              {"config", "no"},
                              {"load-scripts", "no"},
                              {"ytdl", "no"},
                              {"terminal", "no"},
                              {"input-default-bindings", "no"},
                              {"osc", "no"},
                              {"idle", "yes"},
                              {"loop-file", "inf"},
                              {"keep-open", "no"},
                              {"hwdec", "no"},
                              {"audio-fallback-to-null", "yes"},
                              {"audio-display", "no"},
                              {"gpu-hwdec-interop", "no"},
                              {"access-references", "no"},
                              {"load-unsafe-playlists", "no"}};
  for (const auto& [name, value] : options) mpv().setOptionString(core, name, value);
  start = std::chrono::steady_clock::now();
  const int rc = mpv().initialize(core);
  startCost_.initialize = MillisecondsSince(start);
  if (rc < 0) {
    coreError_ = std::string("the video player cannot start: ") + mpv().errorString(rc);
    mpv().terminateDestroy(core);
  } else {
    core_ = core;
  }
  coreDone_ = true;
}

// Making the core takes milliseconds (its threads, its option tables), so it is made on a
// thread of its own at the first clip; the render context needs the GL context and is
// made here once the core is there. False while the player is not ready yet or cannot start.
bool MpvVideoBackend::Ready() {
  if (render_) return true;
  if (!startError_.empty()) return false;
  if (!mpv_) {
    if (!starter_.joinable() && !coreDone_) starter_ = std::thread([this] { MakeCore(); });
    if (!coreDone_) return false;
    if (starter_.joinable()) starter_.join();
    mpv_ = core_;
    if (!mpv_) {
      startError_ = coreError_;
      return false;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  mpv_opengl_init_params gl{ProcAddress, nullptr};
  mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_OPENGL)},
                               {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  if (const int rc = mpv().renderContextCreate(&render_, mpv_, params); rc < 0) {
    startError_ = std::string("the video player cannot draw here: ") + mpv().errorString(rc);
    render_ = nullptr;
    return false;
  }
  mpv().renderContextSetUpdateCallback(render_, OnFrameReady, &frameReady_);
  startCost_.renderContext = MillisecondsSince(start);
  return true;
}

bool MpvVideoBackend::Open(const std::string& path, bool muted, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) {
    error = "cannot open the clip " + path;
    return false;
  }
  if (!startError_.empty()) {
    error = startError_;
    return false;
  }
  path_ = path;
  muted_ = muted;
  width_ = height_ = 0;  // the next refresh clears the picture: nothing of the last clip shows
  clipFrames_ = 0;
  error_.clear();
  open_ = true;
  if (!Ready()) {
    starting_ = true;  // the clip is loaded once the player is ready
    return true;
  }
  if (!Load(error)) {
    open_ = false;
    return false;
  }
  return true;
}

bool MpvVideoBackend::Load(std::string& error) {
  SetMuted(muted_);
  const char* command[] = {"loadfile", path_.c_str(), "replace", nullptr};
  if (const int rc = mpv().commandAsync(mpv_, 0, command); rc < 0) {
    error = "cannot open the clip " + path_ + ": " + mpv().errorString(rc);
    return false;
  }
  ++pendingStarts_;
  return true;
}

// The clip asked for while the player was starting, once it is ready; a player that
// cannot start fails that clip, reported like any failure while playing.
void MpvVideoBackend::FinishStart() {
  if (!starting_) return;
  if (!Ready() && startError_.empty()) return;
  starting_ = false;
  if (!open_) return;
  std::string error = startError_;
  if (error.empty() && Load(error)) return;
  // A player that cannot start says so alone: the clip is not at fault.
  error_ = startError_.empty() ? "cannot play the clip " + path_ + ": " + error : startError_;
  open_ = false;
}

void MpvVideoBackend::Close() {
  if (!open_) return;
  open_ = false;
  error_.clear();
  if (starting_ || !mpv_) return;  // nothing was loaded yet
  const char* command[] = {"stop", nullptr};
  mpv().commandAsync(mpv_, 0, command);
}

void MpvVideoBackend::SetMuted(bool muted) {
  muted_ = muted;
  if (!mpv_) return;
  int flag = muted ? 1 : 0;
  mpv().setPropertyAsync(mpv_, 0, "mute", MPV_FORMAT_FLAG, &flag);
}

bool MpvVideoBackend::PlayerMuted() const {
  int flag = 0;
  return mpv_ && mpv().getProperty(mpv_, "mute", MPV_FORMAT_FLAG, &flag) >= 0 && flag;
}

std::string MpvVideoBackend::TakeError() {
  FinishStart();
  Poll();
  return std::exchange(error_, {});
}

// Events are read without waiting. Only a failure of the clip now open counts: one that
// was replaced or stopped may still report its end afterwards.
void MpvVideoBackend::Poll() {
  if (!mpv_) return;
  for (;;) {
    const mpv_event* event = mpv().waitEvent(mpv_, 0);
    if (event->event_id == MPV_EVENT_NONE) break;
    if (event->event_id == MPV_EVENT_START_FILE) {
      if (pendingStarts_ > 0 && --pendingStarts_ == 0)
        currentEntry_ = static_cast<const mpv_event_start_file*>(event->data)->playlist_entry_id;
    } else if (event->event_id == MPV_EVENT_END_FILE) {
      const auto* end = static_cast<const mpv_event_end_file*>(event->data);
      if (end->reason == MPV_END_FILE_REASON_ERROR && open_ && pendingStarts_ == 0 &&
          end->playlist_entry_id == currentEntry_ && error_.empty()) {
        error_ = "cannot play the clip " + path_ + ": " + mpv().errorString(end->error);
        open_ = false;
      }
    }
  }
}

bool MpvVideoBackend::FitTarget(int width, int height) {
  width = std::clamp(width, 1, kMaxSide);
  height = std::clamp(height, 1, kMaxSide);
  if (texture_ && width == width_ && height == height_) return false;
  if (!texture_) {
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &framebuffer_);
  }
  width_ = width;
  height_ = height;
  BindSmoothTexture(texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

unsigned MpvVideoBackend::Refresh(int width, int height) {
  FinishStart();
  if (!open_) return 0;
  GlStateKeeper keep;
  if (!render_) {  // still starting: the clip's place shows black
    FitTarget(width, height);
    return texture_;
  }
  const bool remade = FitTarget(width, height);
  // mpv raised its flag from its own thread; asking it what changed is the render side's call.
  const bool asked = frameReady_.exchange(false);
  const bool newFrame = asked && (mpv().renderContextUpdate(render_) & MPV_RENDER_UPDATE_FRAME);
  if (remade || newFrame) Draw();
  if (newFrame) {
    ++framesDrawn_;
    if (pendingStarts_ == 0) ++clipFrames_;  // once it has started: not a last frame of the clip before
  }
  return texture_;
}

void MpvVideoBackend::Draw() {
  mpv_opengl_fbo target{static_cast<int>(framebuffer_), width_, height_, GL_RGBA8};
  int flip = 0;   // the texture's first row is the clip's top row, as the UI pass samples it
  int block = 0;  // never wait in the frame for the clip's next frame time
  mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &target},
                               {MPV_RENDER_PARAM_FLIP_Y, &flip},
                               {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
                               {MPV_RENDER_PARAM_INVALID, nullptr}};
  mpv().renderContextRender(render_, params);
}

}  // namespace platform
