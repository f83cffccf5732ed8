#include "platform/sdl/SdlRunner.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/Haptics.h"
#include "engine/video/VideoBackend.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/LibraryMessages.h"
#include "platform/sdl/MpvVideoBackend.h"
#include "platform/sdl/PicturesFolder.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlLibraries.h"
#include "platform/sdl/SdlMixer.h"

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;
double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
}  // namespace

// Times the renderer inside the frame loop, where it runs between AfterUpdate and the
// end-of-frame destroys.
class SdlRunner::TimedRenderer : public engine::FrameRenderer {
public:
  TimedRenderer(GlRenderer& inner, bool finish) : inner_(inner), finish_(finish) {}
  void Render(engine::Scene& scene) override {
    const auto start = Clock::now();
    inner_.Render(scene);
    // Waits for the GPU, so the time covers the drawing itself and not just the issuing of
    // commands.
    if (finish_) glFinish();
    milliseconds = Milliseconds(Clock::now() - start);
  }
  // The latest frame's time, which Run reads after loop.Frame returns.
  double milliseconds = 0;

private:
  GlRenderer& inner_;
  bool finish_;
};

SdlRunner::SdlRunner(engine::Scene& scene, Options options) : scene_(scene), options_(std::move(options)) {
  if (!options_.screenshotPath.empty()) options_.fixedStep = true;  // a picture that can be reproduced
}

SdlRunner::~SdlRunner() {
  if (sound_.valid()) sound_.wait();  // before anything of SDL's is shut down
  if (input_) {
    if (auto* input = scene_.FindSystem<engine::Input>()) input->SetSource(nullptr);
  }
  if (hapticsInstalled_) {
    if (auto* haptics = scene_.FindSystem<engine::HapticsSystem>()) haptics->SetDevice(nullptr);
    scene_.app.SetUrlOpener(nullptr);
  }
  if (mixerInstalled_) {  // the device closes here, before SDL quits
    if (auto* audio = scene_.FindSystem<engine::AudioSystem>()) audio->SetMixer(nullptr);
  }
  if (videoInstalled_) {  // the player's GL objects go while the context still exists
    if (auto* video = scene_.FindSystem<engine::VideoService>()) video->SetBackendFactory(nullptr);
  }
  input_.reset();
  renderer_.reset();  // GL objects go while the context still exists
  window_.Close();
  if (sdlInitialised_) SDL_Quit();
  if (sdlLoaded_) LibraryMessages::Restore();
}

bool SdlRunner::Open(std::string& error) {
  if (!SdlLibraries::Load(error)) return false;
  sdlLoaded_ = true;
  LibraryMessages::RouteToLog();
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back key arrives as SDLK_AC_BACK
  if (SDL_Init(0) != 0) {
    error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  sdlInitialised_ = true;
  options_.window.fullscreen = options_.window.fullscreen || scene_.app.fullscreen();
  options_.window.vsync = scene_.app.vsync();
  vsyncWanted_ = options_.window.vsync;
  if (!window_.Open(options_.window, error)) return false;
  scene_.app.SetFullscreen(window_.fullscreen());
  if (!window_.vsyncActive()) scene_.log.Debug("no vsync here: frames are paced by the clock");

  renderer_ = std::make_unique<GlRenderer>(window_);
  if (!renderer_->Init(error)) return false;
  InstallVideo();

  engine::Input& input = scene_.System<engine::Input>();
  input_ = std::make_unique<SdlInput>(window_, scene_.app);
  input_->onReportKey = options_.onReportKey;
  input.SetSource(input_.get());
  input.screenSize = glm::vec2(window_.drawableSize());

  scene_.System<engine::HapticsSystem>().SetDevice(std::make_unique<SdlHaptics>());
  hapticsInstalled_ = true;
  // Links open in the system's handler (a browser or the store), never through a shell.
  scene_.app.SetUrlOpener([&log = scene_.log](const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) log.Error("cannot open " + url + ": " + SDL_GetError());
  });

  StartOpeningSound();
  return true;
}

// The sound device opens on a thread of its own while the window draws its first frames:
// looking for one can take a tenth of a second (where there is no card, SDL waits for its
// device watcher to stop), which the first frame need not wait for. Every other SDL
// subsystem is up by now, and none is started or stopped until the opening has ended:
// SDL's set-up is not safe from two threads at once.
void SdlRunner::StartOpeningSound() {
  sound_ = std::async(std::launch::async, [] {
    SoundOpening opening;
    opening.mixer = std::make_unique<SdlMixer>();
    LibraryMessages::StartGathering();
    opening.opened = opening.mixer->Open(opening.error);
    opening.said = LibraryMessages::StopGathering();
    return opening;
  });
}

// A machine without a sound device plays silently, with one warning that gathers what the
// sound libraries said while looking for one (dozens of lines on a machine with no card).
void SdlRunner::InstallSound(bool wait) {
  if (!sound_.valid()) return;
  if (!wait && sound_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  SoundOpening opening = sound_.get();
  const std::string libraries = opening.said.empty() ? "" : " (from the sound libraries: " + opening.said + ")";
  if (!opening.opened)
    scene_.log.Warning(opening.error + ": playing silently" + libraries);
  else if (opening.mixer->silent())
    scene_.log.Warning("no sound device: playing silently" + libraries);
  else if (!opening.said.empty())
    scene_.log.Debug("sound: " + opening.said);
  if (opening.opened) {
    scene_.System<engine::AudioSystem>().SetMixer(std::move(opening.mixer));
    mixerInstalled_ = true;
  }
  if (onSoundOpened) onSoundOpened();
}

// Clips play into textures that the UI pass draws as the pictures of their players (the
// promotion panel's, a full-screen ad's, the banner's). Each player is made on its first
// clip; the UI pass asks the scene for it each time, so one made later is never missed.
void SdlRunner::InstallVideo() {
  scene_.System<engine::VideoService>().SetBackendFactory([] { return std::make_unique<MpvVideoBackend>(); });
  videoInstalled_ = true;
  for (const char* picture : engine::VideoService::kPictures)
    renderer_->ui().SetTextureSource(picture, [&scene = scene_, picture](int width, int height) {
      // A missing service, a picture without a player and a player of another type all give
      // texture 0.
      auto* video = scene.FindSystem<engine::VideoService>();
      auto* player = video ? dynamic_cast<MpvVideoBackend*>(video->Find(picture)) : nullptr;
      return player ? player->Refresh(width, height) : 0u;
    });
}

// Full screen is compared with the window's present state, vsync with the last wish.
void SdlRunner::FollowApp() {
  const engine::Application& app = scene_.app;
  if (app.fullscreen() != window_.fullscreen()) window_.SetFullscreen(app.fullscreen());
  if (app.vsync() != vsyncWanted_) {
    vsyncWanted_ = app.vsync();
    window_.SetVsync(vsyncWanted_);
  }
}

void SdlRunner::FollowCursor() {
  const uint64_t moved = input_->lastMouseMove();
  const bool shown = !scene_.app.playing() || (moved > 0 && SDL_GetTicks64() - moved < kCursorAfterMoveMs);
  if (shown == cursorShown_) return;
  cursorShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// When the window reports no place, the stored one stays. The app is told only of a change, not on
// every frame.
void SdlRunner::RememberWindowPlace() {
  engine::Application::WindowPlace place;
  if (!window_.WindowedPlace(place.x, place.y, place.width, place.height)) return;
  if (!(place == scene_.app.windowPlace())) scene_.app.SetWindowPlace(place);
}

void SdlRunner::TakeScreenshot() {
  const std::filesystem::path folder = PicturesFolder::Find(options_.picturesFallback);
  const std::filesystem::path file = PicturesFolder::NewScreenshotName(folder);
  std::string error;
  if (WriteScreenshot(file.string(), window_.drawableSize(), error)) {
    scene_.log.Info("screenshot: wrote " + file.string());
    scene_.app.ShowNote("Screenshot saved to " + file.string());
  } else {
    scene_.log.Error("screenshot: " + error);
    scene_.app.ShowNote("Screenshot failed: " + error);
  }
}

void SdlRunner::ShowNote(double now) {
  // Compares the count and not the text, so the same note shown twice starts its time again.
  if (scene_.app.noteCount() != noteCount_) {
    noteCount_ = scene_.app.noteCount();
    noteShownAt_ = now;
  }
  const double age = now - noteShownAt_;
  // Solid until the last half second, then fading evenly: 0.25 s before the end alpha is 0.5. From
  // zero down the text is emptied.
  const double alpha = age < kNoteSeconds - 0.5 ? 1.0 : (kNoteSeconds - age) / 0.5;
  renderer_->ui().SetNote(alpha > 0 ? scene_.app.note() : std::string(), static_cast<float>(alpha));
}

std::string SdlRunner::Describe() const {
  auto text = [](const void* s) { return s ? std::string(static_cast<const char*>(s)) : std::string("none"); };
  std::string out = "gl renderer: " + text(renderer_ ? glGetString(GL_RENDERER) : nullptr) + "\n";
  out += "gl version: " + text(renderer_ ? glGetString(GL_VERSION) : nullptr) + "\n";
  out += "video driver: " + text(SDL_GetCurrentVideoDriver()) + "\n";
  // Asked only once the opening has ended: its thread sets the driver.
  out += "audio driver: " + (sound_.valid() ? std::string("(opening)") : text(SDL_GetCurrentAudioDriver())) + "\n";
  return out;
}

int SdlRunner::Run() {
  const int status = RunFrames();
  InstallSound(true);  // a short run still says how the sound went
  return status;
}

int SdlRunner::RunFrames() {
  engine::FrameLoop loop(scene_);
  TimedRenderer timed(*renderer_, options_.finishEachFrame);
  auto previous = Clock::now();
  auto deadline = previous;
  int64_t ran = 0;

  while (!scene_.app.quitRequested() && (options_.maxFrames < 0 || ran < options_.maxFrames)) {
    const auto start = Clock::now();
    const float realDelta = options_.frameSeconds ? options_.frameSeconds(scene_.time.frameCount + 1)
                            : options_.fixedStep
                                ? kFixedFrameSeconds
                                : static_cast<float>(std::chrono::duration<double>(start - previous).count());
    previous = start;

    InstallSound(false);
    FollowApp();
    ShowNote(std::chrono::duration<double>(start.time_since_epoch()).count());
    // A window nobody can see is not drawn, and its loop sleeps until an event comes (or a
    // while has passed) instead of running at the game's frame rate.
    const bool hidden = input_->windowHidden() && options_.screenshotPath.empty() && !options_.frameSeconds;
    loop.Frame(realDelta, hidden ? nullptr : &timed);
    ++ran;
    FollowCursor();
    const auto drawn = Clock::now();

    if (!options_.screenshotPath.empty() && scene_.time.frameCount >= options_.screenshotFrame) {
      std::string error;
      if (!WriteScreenshot(options_.screenshotPath, window_.drawableSize(), error)) {
        scene_.log.Error("screenshot: " + error);
        return 1;
      }
      scene_.log.Debug("wrote " + options_.screenshotPath);
      return 0;
    }
    if (!hidden) {
      if (scene_.app.TakeScreenshotRequest()) TakeScreenshot();
      window_.Swap();
      if (framesDrawn_++ == 0) firstFrameMs_ = Milliseconds(Clock::now() - options_.startedAt);
      RememberWindowPlace();
    }
    const auto presented = Clock::now();

    if (onFrame) {
      FrameTiming t;
      t.frame = scene_.time.frameCount;
      t.render = timed.milliseconds;
      t.update = Milliseconds(drawn - start) - t.render;
      t.present = Milliseconds(presented - drawn);
      onFrame(t);
    }

    if (hidden) {
      SDL_WaitEventTimeout(nullptr, static_cast<int>(kHiddenWaitMs));
      deadline = Clock::now();
      continue;
    }
    if (options_.frameSeconds) {  // a replay keeps its own time, at the chosen speed
      if (options_.speed <= 0) continue;
      deadline +=
          std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(realDelta / options_.speed));
      if (deadline < Clock::now() - std::chrono::milliseconds(250)) deadline = Clock::now();
      std::this_thread::sleep_until(deadline);
      continue;
    }
    // Pace to the game's frame rate; without it and without vsync, to 60 a second.
    if (options_.fixedStep) continue;
    const int target = scene_.time.targetFrameRate > 0 ? scene_.time.targetFrameRate : (window_.vsyncActive() ? 0 : 60);
    if (target <= 0) continue;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
    deadline += period;
    const auto now = Clock::now();
    if (deadline < now - period) deadline = now;  // far behind: start again rather than rush
    std::this_thread::sleep_until(deadline);
  }
  if (!options_.screenshotPath.empty()) {
    scene_.log.Error("screenshot: the run ended before frame " + std::to_string(options_.screenshotFrame));
    return 1;
  }
  return 0;
}

}  // namespace platform
