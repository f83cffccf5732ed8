/*
 * Drives one video of the page by an integer id and copies its picture into a GL texture. The flag
 * open_ is set only when the page accepts a clip and cleared by Close; while it is false, the
 * other calls do nothing or return empty results without reaching the page.
 */
#include "platform/web/WebVideoBackend.h"

#include <GLES3/gl3.h>

#include <cstdlib>

#include "platform/sdl/GlTexture.h"

extern "C" {  // web-library.js
int bulwark_video_open(int id, const char* path, int muted, char** error);
void bulwark_video_close(int id);
void bulwark_video_muted(int id, int muted);
int bulwark_video_has_picture(int id);
char* bulwark_video_take_error(int id);
int bulwark_video_upload(int id, unsigned texture);
}

namespace platform {

namespace {
int nextId = 1;

// Takes a string the page made with malloc.
std::string Taken(char* text) {
  if (!text) return {};
  std::string out(text);
  std::free(text);
  return out;
}
}  // namespace

WebVideoBackend::WebVideoBackend() : id_(nextId++) {}

WebVideoBackend::~WebVideoBackend() {
  Close();
  if (texture_) glDeleteTextures(1, &texture_);
}

bool WebVideoBackend::Open(const std::string& path, bool muted, std::string& error) {
  // The new clip uses the same id, so the one before must be closed first.
  Close();
  char* reason = nullptr;
  if (!bulwark_video_open(id_, path.c_str(), muted ? 1 : 0, &reason)) {
    error = Taken(reason);
    return false;
  }
  open_ = true;
  return true;
}

void WebVideoBackend::Close() {
  if (!open_) return;
  bulwark_video_close(id_);
  open_ = false;
}

void WebVideoBackend::SetMuted(bool muted) {
  if (open_) bulwark_video_muted(id_, muted ? 1 : 0);
}

bool WebVideoBackend::HasPicture() const { return open_ && bulwark_video_has_picture(id_) != 0; }

std::string WebVideoBackend::TakeError() { return open_ ? Taken(bulwark_video_take_error(id_)) : std::string(); }

unsigned WebVideoBackend::Refresh() {
  if (!HasPicture()) return 0;
  // Made at the first picture and kept when the clip closes, so a second clip reuses it; the
  // destructor deletes it.
  if (!texture_) {
    glGenTextures(1, &texture_);
    BindSmoothTexture(texture_);
  }
  return bulwark_video_upload(id_, texture_) ? texture_ : 0;
}

}  // namespace platform
