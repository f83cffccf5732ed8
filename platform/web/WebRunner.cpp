#include "platform/web/WebRunner.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Haptics.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebMixer.h"
#include "platform/web/WebStore.h"
#include "platform/web/WebVideoBackend.h"

extern "C" void bulwark_open_url(const char* url);  // web-library.js
extern "C" void bulwark_close_page();

namespace platform {

WebRunner::WebRunner(engine::Scene& scene, WebStore& store) : scene_(scene), store_(store), loop_(scene) {}

WebRunner::~WebRunner() {
  emscripten_cancel_main_loop();
  if (auto* video = scene_.FindSystem<engine::VideoService>()) video->SetBackendFactory(nullptr);
  if (auto* input = scene_.FindSystem<engine::Input>()) input->SetSource(nullptr);
}

bool WebRunner::Open(std::string& error) {
  if (!canvas_.Open(error)) return false;
  renderer_ = std::make_unique<GlRenderer>(canvas_);
  if (!renderer_->Init(error)) return false;
  input_ = std::make_unique<WebInput>(canvas_);
  engine::Input& input = scene_.System<engine::Input>();
  input.SetSource(input_.get());
  input.screenSize = glm::vec2(canvas_.drawableSize());
  scene_.System<engine::HapticsSystem>().SetDevice(std::make_unique<WebHaptics>());
  // The game has checked the link's scheme before it gets here, as on the desktop.
  scene_.app.SetUrlOpener([](const std::string& url) { bulwark_open_url(url.c_str()); });
  InstallVideo();
  auto mixer = std::make_unique<WebMixer>();
  if (mixer->Open())
    scene_.System<engine::AudioSystem>().SetMixer(std::move(mixer));
  else
    scene_.log.Error("this browser has no Web Audio: playing silently");
  return true;
}

// As on the desktop: each player is made at its first clip, and the UI pass asks the
// scene for it every time it draws that player's picture.
void WebRunner::InstallVideo() {
  scene_.System<engine::VideoService>().SetBackendFactory([] { return std::make_unique<WebVideoBackend>(); });
  for (const char* picture : engine::VideoService::kPictures)
    renderer_->ui().SetTextureSource(picture, [&scene = scene_, picture](int, int) {
      auto* video = scene.FindSystem<engine::VideoService>();
      auto* player = video ? dynamic_cast<WebVideoBackend*>(video->Find(picture)) : nullptr;
      return player ? player->Refresh() : 0u;
    });
}

void WebRunner::Start() {
  previous_ = due_ = emscripten_get_now();
  emscripten_set_main_loop_arg(FrameCallback, this, 0, false);  // on the browser's animation frames
}

void WebRunner::FrameCallback(void* self) { static_cast<WebRunner*>(self)->Frame(); }

void WebRunner::Frame() {
  const double now = emscripten_get_now();
  const int target = scene_.time.targetFrameRate;
  if (target > 0) {
    // Animation frames come at the display's rate; the game runs at its own.
    const double period = 1000.0 / target;
    if (now + 2.0 < due_) return;
    due_ = std::max(due_ + period, now - period);
  }
  const float realDelta = static_cast<float>((now - previous_) / 1000.0);
  previous_ = now;
  canvas_.FollowLayout();
  loop_.Frame(realDelta, renderer_.get());
  lastFrameMs_ = emscripten_get_now() - now;
  store_.AfterFrame();
  // Leaving waits for the saved progress to reach IndexedDB, so a closing app loses nothing.
  if (scene_.app.quitRequested() && !closeAsked_ && WebStore::Idle()) {
    closeAsked_ = true;
    bulwark_close_page();
  }
  if (afterFrame) afterFrame();
}

}  // namespace platform
