#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/sdl/SdlWindow.h"

namespace engine {
class Scene;
}

namespace platform {

class GlRenderer;
class SdlInput;
class SdlMixer;

// Plays a scene in a window: SDL events into Input, the frame loop with real frame
// times, the GL renderer, the swap, and pacing to the scene's target frame rate (vsync
// where the driver has it). Installs SDL's haptics and SDL_mixer's sound for the scene
// while it runs; without a sound device the game plays silently and says so once. Clips
// play through libmpv into the UI pass.
class SdlRunner {
public:
  struct Options {
    SdlWindow::Options window;
    std::string screenshotPath;  // set: write frame `screenshotFrame` as PNG and stop
    int64_t screenshotFrame = 1;
    int64_t maxFrames = -1;        // stop after this many frames; -1: until the app quits
    bool fixedStep = false;        // 1/30 s per frame and no pacing, as headless (screenshots imply it)
    bool finishEachFrame = false;  // wait for the GPU after drawing, so render times are honest
    std::string picturesFallback;  // where F12 writes when the desktop names no pictures folder
    // Set: the real length of each frame comes from here (a replay), paced at `speed`
    // times real time; it wins over `fixedStep`.
    std::function<float(int64_t frame)> frameSeconds;
    double speed = 1;
    std::function<void()> onReportKey;  // F9 in the window
    // When the program started, for the time to its first frame (default: the runner's making).
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
  };
  static constexpr double kNoteSeconds = 2.5;           // a note shows this long, fading over the last half second
  static constexpr uint32_t kHiddenWaitMs = 250;        // a hidden window's loop waits this long for an event
  static constexpr uint64_t kCursorAfterMoveMs = 1500;  // in play, the cursor shows this long after the mouse moved

  // Where the time of one frame went, in milliseconds.
  struct FrameTiming {
    int64_t frame = 0;
    double update = 0;   // the frame loop without drawing: input, physics, game code, animation
    double render = 0;   // building and submitting the draw calls (and the GPU, with finishEachFrame)
    double present = 0;  // the swap
  };

  static constexpr float kFixedFrameSeconds = 1.0f / 30.0f;

  SdlRunner(engine::Scene& scene, Options options);
  ~SdlRunner();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  // Opens the window and sets everything up; false with the reason in `error`.
  bool Open(std::string& error);
  // Runs until the app quits, the frame limit or the screenshot. Returns the process
  // exit status: 0, or 1 when the screenshot could not be written.
  int Run();

  std::function<void(const FrameTiming&)> onFrame;  // after each frame, for measurements
  // Once the sound device's opening has ended, opened or not, on the frame thread.
  std::function<void()> onSoundOpened;
  GlRenderer* renderer() { return renderer_.get(); }
  SdlInput* input() { return input_.get(); }
  int64_t framesDrawn() const { return framesDrawn_; }  // frames drawn and shown; none while hidden
  bool soundOpening() const { return sound_.valid(); }  // the device's opening has not ended yet
  // Milliseconds from `startedAt` to the end of the first frame's swap; 0 before it.
  double firstFrameMs() const { return firstFrameMs_; }
  // The machine as this backend sees it, one "what: value" a line (GL renderer, drivers).
  std::string Describe() const;
  SdlWindow& window() { return window_; }

private:
  class TimedRenderer;
  // What opening the sound device came to, on its own thread.
  struct SoundOpening {
    std::unique_ptr<SdlMixer> mixer;
    bool opened = false;
    std::string error;
    std::string said;  // what the sound libraries said meanwhile
  };

  int RunFrames();
  void InstallVideo();
  void StartOpeningSound();
  void InstallSound(bool wait);  // once the device is open; `wait`: waiting for it
  void FollowApp();              // full screen and vsync as the app wants them
  void FollowCursor();           // hidden in play, shown in menus and while the mouse moves
  void RememberWindowPlace();    // where the player put the window
  void TakeScreenshot();         // F12
  void ShowNote(double now);

  engine::Scene& scene_;
  Options options_;
  bool sdlLoaded_ = false;  // SDL's libraries are there to call
  bool sdlInitialised_ = false;
  SdlWindow window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  bool hapticsInstalled_ = false;
  bool mixerInstalled_ = false;
  bool videoInstalled_ = false;
  bool vsyncWanted_ = true;
  bool cursorShown_ = true;
  std::future<SoundOpening> sound_;
  int64_t framesDrawn_ = 0;
  double firstFrameMs_ = 0;
  int noteCount_ = 0;
  double noteShownAt_ = -1e9;
};

}  // namespace platform
