#include "engine/video/VideoPlayer.h"

#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/net/HttpClient.h"
#include "engine/video/VideoBackend.h"

namespace engine {

bool RecordingVideoBackend::Open(const std::string& path, bool muted, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size == 0) {
    error = "cannot open the clip " + path;
    return false;
  }
  this->muted = muted;
  journal.push_back("play " + path);
  open = true;
  return true;
}

VideoBackend& VideoService::backend(std::string_view picture) {
  if (VideoBackend* known = Find(picture)) return *known;
  auto made = factory_ ? factory_() : nullptr;
  if (!made) made = std::make_unique<RecordingVideoBackend>();
  return *players_.emplace_back(std::string(picture), std::move(made)).second;
}

VideoBackend* VideoService::Find(std::string_view picture) {
  for (auto& [name, player] : players_)
    if (name == picture) return player.get();
  return nullptr;
}

void VideoService::SetBackendFactory(Factory factory) {
  players_.clear();
  factory_ = std::move(factory);
}

std::string VideoPlayer::CachePath(const std::string& clipUrl) const {
  const std::string& dir = scene().System<VideoService>().cacheDir;
  if (dir.empty()) return {};
  // Named after the address; the extension is kept so a backend can tell the format.
  const size_t hash = std::hash<std::string>{}(clipUrl);
  const size_t slash = clipUrl.find_last_of('/');
  const size_t dot = clipUrl.find_last_of('.');
  std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? clipUrl.substr(dot) : "";
  if (ext.size() > 6 || ext.find_first_of("?#&=") != std::string::npos) ext.clear();
  char name[32];
  std::snprintf(name, sizeof name, "clip-%016zx", hash);
  return (std::filesystem::path(dir) / (name + ext)).string();
}

void VideoPlayer::Play() {
  Stop();
  if (std::string why = scene().System<VideoService>().backend(picture).Unavailable(); !why.empty())
    return Fail(std::move(why));
  if (url.rfind("https://", 0) != 0) return Fail("only https clips are played: " + url);
  const std::string path = CachePath(url);
  if (path.empty()) return Fail("no cache folder for clips");
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return Open(path);
  state_ = State::Loading;
  // The same clip still coming from an earlier showing: wait for it rather than start over,
  // or a slow network and short showings would never see it arrive.
  if (request_ && downloading_ == url) return;
  if (request_) scene().System<HttpClient>().Cancel(request_);
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  HttpRequest request;
  request.url = url;
  request.saveTo = path;
  request.maxBytes = MAX_CLIP_BYTES;
  request.timeoutMs = 120000;
  Ref<Component> self = ref();
  downloading_ = url;
  request_ = scene().System<HttpClient>().Send(std::move(request), [self, clip = url, path](HttpResponse& r) {
    auto* player = static_cast<VideoPlayer*>(self.get());
    if (!player) return;
    player->request_ = 0;
    player->downloading_.clear();
    // Stopped meanwhile, or asked for another clip: this one stays in the cache for later.
    if (player->state_ != State::Loading || player->url != clip) return;
    if (r.ok())
      player->Open(path);
    else
      player->Fail("cannot fetch the clip: " + r.error);
  });
}

void VideoPlayer::Stop() {
  // A download in flight goes on into the cache: the next showing plays it from there.
  if (state_ == State::Playing) scene().System<VideoService>().backend(picture).Close();
  state_ = State::Stopped;
  error_.clear();
}

bool VideoPlayer::HasPicture() {
  if (state_ != State::Playing) return false;
  const VideoBackend* backend = scene().System<VideoService>().Find(picture);
  return backend && backend->HasPicture();
}

void VideoPlayer::SetMuted(bool on) {
  muted = on;
  if (state_ == State::Playing) scene().System<VideoService>().backend(picture).SetMuted(on);
}

void VideoPlayer::Update() {
  if (state_ != State::Playing) return;
  VideoBackend& backend = scene().System<VideoService>().backend(picture);
  std::string error = backend.TakeError();
  if (!error.empty()) {
    backend.Close();
    // Most broken files are only found once playing: drop it too, so the next play fetches
    // the clip again instead of failing on the same file at every showing.
    std::error_code ec;
    if (backend.Unavailable().empty()) std::filesystem::remove(playing_, ec);
    Fail(std::move(error));
  }
}

void VideoPlayer::Open(const std::string& path) {
  std::string error;
  VideoBackend& backend = scene().System<VideoService>().backend(picture);
  if (!backend.Open(path, muted, error)) {
    // A broken cache file is dropped so that the next play fetches it again.
    std::error_code ec;
    if (backend.Unavailable().empty()) std::filesystem::remove(path, ec);
    return Fail(std::move(error));
  }
  state_ = State::Playing;
  playing_ = path;
}

void VideoPlayer::Fail(std::string error) {
  state_ = State::Failed;
  error_ = std::move(error);
}

}  // namespace engine
