#include "game/ui/DesktopOptions.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Haptics.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/ui/FlashFade.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// The store's keys for these options.
constexpr const char* MUSIC_VOLUME = "MusicVolume";
constexpr const char* EFFECTS_VOLUME = "EffectsVolume";
constexpr const char* FULLSCREEN = "Fullscreen";
constexpr const char* VSYNC = "Vsync";
constexpr const char* HAPTICS = "Haptics";
constexpr const char* REDUCE_FLASHING = "ReduceFlashing";
constexpr const char* WINDOW_X = "WindowX";
constexpr const char* WINDOW_Y = "WindowY";
constexpr const char* WINDOW_WIDTH = "WindowWidth";
constexpr const char* WINDOW_HEIGHT = "WindowHeight";

std::string BindingKey(DesktopOptions::Bindable what, bool pad) {
  return std::string("Bind") + DesktopOptions::Name(what) + (pad ? "Pad" : "Key");
}

int Percent(int value) { return std::clamp(value, 0, DesktopOptions::FULL_VOLUME); }

}  // namespace

const char* DesktopOptions::Name(Bindable what) {
  switch (what) {
    case Bindable::Shield:
      return "Shield";
    case Bindable::Pause:
      return "Pause";
    case Bindable::Back:
      return "Back";
  }
  return "?";
}

std::vector<std::string> DesktopOptions::StoredKeys() {
  std::vector<std::string> keys = {MUSIC_VOLUME,    EFFECTS_VOLUME, FULLSCREEN, VSYNC,        HAPTICS,
                                   REDUCE_FLASHING, WINDOW_X,       WINDOW_Y,   WINDOW_WIDTH, WINDOW_HEIGHT};
  for (Bindable what : {Bindable::Shield, Bindable::Pause, Bindable::Back})
    for (bool pad : {false, true}) keys.push_back(BindingKey(what, pad));
  return keys;
}

engine::Input::Binding& DesktopOptions::BindingOf(Bindable what) {
  engine::Input::Bindings& b = scene().System<engine::Input>().bindings;
  return what == Bindable::Shield ? b.shield : what == Bindable::Pause ? b.pause : b.back;
}

void DesktopOptions::Awake() {
  sound_ = &Require<SoundManager>();
  screens_ = &Require<UIManager>();
  engine::SettingsStore& store = scene().settings();
  musicVolume = Percent(store.GetInt(MUSIC_VOLUME, FULL_VOLUME));
  effectsVolume = Percent(store.GetInt(EFFECTS_VOLUME, FULL_VOLUME));
  haptics = store.GetInt(HAPTICS, 1) != 0;
  reduceFlashing = store.GetInt(REDUCE_FLASHING, 0) != 0;

  engine::Application& app = scene().app;
  app.SetFullscreen(store.GetInt(FULLSCREEN, 0) != 0);
  app.SetVsync(store.GetInt(VSYNC, 1) != 0);
  engine::Application::WindowPlace place = app.windowPlace();
  place.x = store.GetInt(WINDOW_X, place.x);
  place.y = store.GetInt(WINDOW_Y, place.y);
  place.width = std::max(64, store.GetInt(WINDOW_WIDTH, place.width));
  place.height = std::max(64, store.GetInt(WINDOW_HEIGHT, place.height));
  app.SetWindowPlace(place);
  storedPlace_ = place;
  storedFullscreen_ = app.fullscreen();

  for (Bindable what : {Bindable::Shield, Bindable::Pause, Bindable::Back}) {
    engine::Input::Binding& binding = BindingOf(what);
    binding.key = store.GetString(BindingKey(what, false), binding.key);
    binding.padButton = store.GetString(BindingKey(what, true), binding.padButton);
  }
}

void DesktopOptions::Update() {
  Apply();
  StoreWindow();
}

void DesktopOptions::Apply() {
  if (sound_->BGM) sound_->BGM->volume = static_cast<float>(musicVolume) / FULL_VOLUME;
  if (sound_->SFX) sound_->SFX->volume = static_cast<float>(effectsVolume) / FULL_VOLUME;
  scene().System<engine::HapticsSystem>().enabled = haptics;
  // The flash screen comes with the boot's screens.
  engine::SceneObject* flashScreen = screens_->deflectScreen;
  if (FlashFade* flash = flashScreen ? flashScreen->GetComponent<FlashFade>() : nullptr) {
    if (!flash->fullPeakAlpha) flash->fullPeakAlpha = flash->peakAlpha;
    const float strength = reduceFlashing ? REDUCED_FLASH : 1.0f;
    flash->peakAlpha = static_cast<uint8_t>(static_cast<float>(*flash->fullPeakAlpha) * strength + 0.5f);
  }
}

// F11 and the window manager change the window without the options screen.
void DesktopOptions::StoreWindow() {
  const engine::Application& app = scene().app;
  engine::SettingsStore& store = scene().settings();
  if (app.fullscreen() != storedFullscreen_) {
    storedFullscreen_ = app.fullscreen();
    store.SetInt(FULLSCREEN, storedFullscreen_ ? 1 : 0);
  }
  const engine::Application::WindowPlace& place = app.windowPlace();
  if (place == storedPlace_) return;
  storedPlace_ = place;
  store.SetInt(WINDOW_X, place.x);
  store.SetInt(WINDOW_Y, place.y);
  store.SetInt(WINDOW_WIDTH, place.width);
  store.SetInt(WINDOW_HEIGHT, place.height);
}

void DesktopOptions::SetMusicVolume(int percent) {
  musicVolume = Percent(percent);
  scene().settings().SetInt(MUSIC_VOLUME, musicVolume);
  Apply();
}

void DesktopOptions::SetEffectsVolume(int percent) {
  effectsVolume = Percent(percent);
  scene().settings().SetInt(EFFECTS_VOLUME, effectsVolume);
  Apply();
}

void DesktopOptions::SetFullscreen(bool on) {
  scene().app.SetFullscreen(on);
  StoreWindow();
}

void DesktopOptions::SetVsync(bool on) {
  scene().app.SetVsync(on);
  scene().settings().SetInt(VSYNC, on ? 1 : 0);
}

void DesktopOptions::SetHaptics(bool on) {
  haptics = on;
  scene().settings().SetInt(HAPTICS, on ? 1 : 0);
  Apply();
}

void DesktopOptions::SetReduceFlashing(bool on) {
  reduceFlashing = on;
  scene().settings().SetInt(REDUCE_FLASHING, on ? 1 : 0);
  Apply();
}

// The next game from the main menu opens with the tutorial, as the first of a run does.
void DesktopOptions::ShowTutorialAgain() { screens_->isTutorial = false; }

void DesktopOptions::Bind(Bindable what, bool pad, const std::string& name) {
  if (name.empty()) return;
  engine::Input::Binding& binding = BindingOf(what);
  (pad ? binding.padButton : binding.key) = name;
  scene().settings().SetString(BindingKey(what, pad), name);
}

}  // namespace game
