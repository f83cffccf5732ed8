/*
 * Moves the player's options between the settings store, the running app and the input. Waking
 * loads and applies the stored values; from then on each setter changes the live value and stores
 * it, while Update applies volumes, haptics and flash strength again and stores window changes
 * made elsewhere. Bindings live in the input system, not here, and one table supplies each
 * action's stored name, caption, field and context. Loading must come first, because it finds the
 * sound and screen managers that Apply uses and sets the window state later compared against.
 */
#include "game/ui/DesktopOptions.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/sdk/Haptics.h"
#include "game/core/SettingsKeys.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/ui/FlashFade.h"
#include "game/ui/PadButtonNames.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

using Keys = SettingsKeys;

// Joins the prefix, the action's stored name and the device, so the left turn's key is kept under
// the prefix followed by "TurnLeftKey". Renaming an action in the table would therefore lose the
// bindings players have already stored.
std::string BindingKey(DesktopOptions::Bindable what, bool pad) {
  return std::string(Keys::BINDING_PREFIX) + DesktopOptions::Name(what) + (pad ? "Pad" : "Key");
}

// Used on loaded and newly set volumes alike, so 130 becomes 100 and -5 becomes 0 whichever way
// the value arrives.
int Percent(int value) { return std::clamp(value, 0, DesktopOptions::FULL_VOLUME); }

}  // namespace

namespace {

// The two flags say where an action is listened for. Actions compete for a key only when they
// share a flag.
struct BindableInfo {
  DesktopOptions::Bindable what;
  const char* name;
  const char* caption;
  // A pointer to member, so a row can name its field without holding an Input instance; BindingOf
  // joins the two.
  engine::Input::Binding engine::Input::Bindings::*binding;
  bool play, menus;
};

using B = DesktopOptions::Bindable;
using Bs = engine::Input::Bindings;
// Rows must stay in the order of the Bindable enum, since InfoOf uses the enum value as the index.
// A new action needs a row at the matching position as well as an entry in ALL_BINDABLE.
constexpr BindableInfo kBindables[] = {
    {B::Shield, "Shield", "Shield", &Bs::shield, true, false},
    {B::Pause, "Pause", "Pause", &Bs::pause, true, false},
    {B::Back, "Back", "Back", &Bs::back, true, true},
    {B::TurnLeft, "TurnLeft", "Turn left", &Bs::turnLeft, true, false},
    {B::TurnRight, "TurnRight", "Turn right", &Bs::turnRight, true, false},
    {B::MenuUp, "MenuUp", "Menu up", &Bs::menuUp, false, true},
    {B::MenuDown, "MenuDown", "Menu down", &Bs::menuDown, false, true},
    {B::MenuLeft, "MenuLeft", "Menu left", &Bs::menuLeft, false, true},
    {B::MenuRight, "MenuRight", "Menu right", &Bs::menuRight, false, true},
    {B::MenuPress, "MenuPress", "Menu press", &Bs::menuPress, false, true},
};

const BindableInfo& InfoOf(B what) { return kBindables[static_cast<size_t>(what)]; }

// Keys the game keeps: Escape goes back and cancels a wait, Tab moves the focus, the
// F-keys are its own.
bool Reserved(const std::string& key) {
  for (const char* kept : {"Escape", "Tab", "F5", "F9", "F11", "F12"})
    if (key == kept) return true;
  return false;
}

// An unbound action has an empty name, which would leave a hole in the message Bind returns.
std::string Shown(bool pad, const std::string& name) {
  if (name.empty()) return "nothing";
  return pad ? PadButtonLabel(name) : name;
}

}  // namespace

const char* DesktopOptions::Name(Bindable what) { return InfoOf(what).name; }
const char* DesktopOptions::Caption(Bindable what) { return InfoOf(what).caption; }
bool DesktopOptions::HasPadButton(Bindable what) { return what != Bindable::TurnLeft && what != Bindable::TurnRight; }

std::vector<std::string> DesktopOptions::StoredKeys() {
  std::vector<std::string> keys = {Keys::MUSIC_VOLUME, Keys::EFFECTS_VOLUME,  Keys::FULLSCREEN, Keys::VSYNC,
                                   Keys::HAPTICS,      Keys::REDUCE_FLASHING, Keys::WINDOW_X,   Keys::WINDOW_Y,
                                   Keys::WINDOW_WIDTH, Keys::WINDOW_HEIGHT};
  // Ten fixed keys plus two for each of the ten actions make 30. The turn actions' pad keys are
  // included, because loading and resetting handle them too.
  for (Bindable what : ALL_BINDABLE)
    for (bool pad : {false, true}) keys.push_back(BindingKey(what, pad));
  return keys;
}

// Hands out the live binding: writing through it changes the input but stores nothing, so the
// caller must store the new name itself.
engine::Input::Binding& DesktopOptions::BindingOf(Bindable what) {
  return scene().System<engine::Input>().bindings.*InfoOf(what).binding;
}

void DesktopOptions::OnFirstWake() {
  sound_ = &Require<SoundManager>();
  uiMaster = &Require<UIManager>();
  engine::SettingsStore& store = scene().settings();
  musicVolume = Percent(store.GetInt(Keys::MUSIC_VOLUME, FULL_VOLUME));
  effectsVolume = Percent(store.GetInt(Keys::EFFECTS_VOLUME, FULL_VOLUME));
  haptics = store.GetInt(Keys::HAPTICS, 1) != 0;
  reduceFlashing = store.GetInt(Keys::REDUCE_FLASHING, 0) != 0;

  engine::Application& app = scene().app;
  app.SetFullscreen(store.GetInt(Keys::FULLSCREEN, 0) != 0);
  app.SetVsync(store.GetInt(Keys::VSYNC, 1) != 0);
  // The window's current place is the fallback for each value, so anything not yet stored stays as
  // the app opened it.
  engine::Application::WindowPlace place = app.windowPlace();
  place.x = store.GetInt(Keys::WINDOW_X, place.x);
  place.y = store.GetInt(Keys::WINDOW_Y, place.y);
  // Sizes have a floor of 64, so a stored width of 10 opens as 64. Positions are taken as stored.
  place.width = std::max(64, store.GetInt(Keys::WINDOW_WIDTH, place.width));
  place.height = std::max(64, store.GetInt(Keys::WINDOW_HEIGHT, place.height));
  app.SetWindowPlace(place);
  // Remembering what was just applied keeps the first StoreWindow from writing the same values
  // back.
  storedPlace_ = place;
  storedFullscreen_ = app.fullscreen();

  for (Bindable what : ALL_BINDABLE) {
    engine::Input::Binding& binding = BindingOf(what);
    // The binding already in the input is the fallback, so an action never rebound keeps its
    // default.
    binding.key = store.GetString(BindingKey(what, false), binding.key);
    binding.padButton = store.GetString(BindingKey(what, true), binding.padButton);
  }
}

void DesktopOptions::Update() {
  Apply();
  StoreWindow();
}

// Safe to repeat, as Update does each frame: the targets are computed from the fields, never from
// their own last value. Repeating also reaches sound sources and a flash screen that appear only
// after waking.
void DesktopOptions::Apply() {
  // The cast comes before the division, since 50 / 100 in integers would be 0 instead of 0.5.
  if (sound_->BGM) sound_->BGM->volume = static_cast<float>(musicVolume) / FULL_VOLUME;
  if (sound_->SFX) sound_->SFX->volume = static_cast<float>(effectsVolume) / FULL_VOLUME;
  scene().System<engine::HapticsSystem>().enabled = haptics;
  // The flash screen comes with the boot's screens.
  engine::SceneObject* flashScreen = uiMaster->deflectScreen;
  if (FlashFade* flash = flashScreen ? flashScreen->Find<FlashFade>() : nullptr) {
    // The full peak is saved once, before the first change. Scaling peakAlpha itself would shrink
    // it on every call: 110, 28, 7 and so on. Turning the option off restores 110 from the saved
    // value.
    if (!flash->fullPeakAlpha) flash->fullPeakAlpha = flash->peakAlpha;
    const float strength = reduceFlashing ? REDUCED_FLASH : 1.0f;
    // Adding 0.5 rounds to the nearest step: 110 at a quarter strength is 27.5, stored as 28.
    flash->peakAlpha = static_cast<uint8_t>(static_cast<float>(*flash->fullPeakAlpha) * strength + 0.5f);
  }
}

// F11 and the window manager change the window without the options screen.
void DesktopOptions::StoreWindow() {
  const engine::Application& app = scene().app;
  engine::SettingsStore& store = scene().settings();
  // Writes only on a difference, so calling this every frame does not touch the store while the
  // window stays put.
  if (app.fullscreen() != storedFullscreen_) {
    storedFullscreen_ = app.fullscreen();
    store.SetInt(Keys::FULLSCREEN, storedFullscreen_ ? 1 : 0);
  }
  const engine::Application::WindowPlace& place = app.windowPlace();
  // A change in any one of the four numbers stores them all.
  if (place == storedPlace_) return;
  storedPlace_ = place;
  store.SetInt(Keys::WINDOW_X, place.x);
  store.SetInt(Keys::WINDOW_Y, place.y);
  store.SetInt(Keys::WINDOW_WIDTH, place.width);
  store.SetInt(Keys::WINDOW_HEIGHT, place.height);
}

// The clamped value is what gets stored, and Apply makes it heard without waiting for the next
// Update.
void DesktopOptions::SetMusicVolume(int percent) {
  musicVolume = Percent(percent);
  scene().settings().SetInt(Keys::MUSIC_VOLUME, musicVolume);
  Apply();
}

void DesktopOptions::SetEffectsVolume(int percent) {
  effectsVolume = Percent(percent);
  scene().settings().SetInt(Keys::EFFECTS_VOLUME, effectsVolume);
  Apply();
}

// Stores through StoreWindow, so what is kept is the state the app reports after the request, not
// the request itself.
void DesktopOptions::SetFullscreen(bool on) {
  scene().app.SetFullscreen(on);
  StoreWindow();
}

// No field mirrors vsync, so it goes straight to the app and is not part of Apply.
void DesktopOptions::SetVsync(bool on) {
  scene().app.SetVsync(on);
  scene().settings().SetInt(Keys::VSYNC, on ? 1 : 0);
}

void DesktopOptions::SetHaptics(bool on) {
  haptics = on;
  scene().settings().SetInt(Keys::HAPTICS, on ? 1 : 0);
  Apply();
}

void DesktopOptions::SetReduceFlashing(bool on) {
  reduceFlashing = on;
  scene().settings().SetInt(Keys::REDUCE_FLASHING, on ? 1 : 0);
  Apply();
}

// The next game from the main menu opens with the tutorial, as the first of a run does.
void DesktopOptions::ShowTutorialAgain() { uiMaster->isTutorial = false; }

// Swaps rather than refuses when the name is taken. If Shield has "S" and Pause has "P", binding
// Shield to "P" gives Pause "S" and returns "P was Pause's: Pause now has S". An empty answer
// means either that nothing changed or that no other action was affected.
std::string DesktopOptions::Bind(Bindable what, bool pad, const std::string& name) {
  if (name.empty() || (pad && !HasPadButton(what))) return {};
  // Only keyboard names are checked against the game's own keys.
  if (!pad && Reserved(name)) return name + " is the game's own key: pick another";
  engine::Input::Binding& binding = BindingOf(what);
  std::string& mine = pad ? binding.padButton : binding.key;
  if (mine == name) return {};
  std::string told;
  const BindableInfo& info = InfoOf(what);
  for (const BindableInfo& other : kBindables) {
    // Shield and Menu up may share a key, as one is for play and the other for menus. Back carries
    // both flags, so it is compared with every other action.
    if (other.what == what || !((info.play && other.play) || (info.menus && other.menus))) continue;
    // A turn action's pad name is not offered for rebinding, so a match there is no conflict.
    if (pad && !HasPadButton(other.what)) continue;
    std::string& theirs = pad ? BindingOf(other.what).padButton : BindingOf(other.what).key;
    if (theirs != name) continue;
    // Must run before the new name is assigned below, while mine still holds the old key to hand
    // over. The loop goes on after a match, because Back can displace one action of play and one
    // of the menus.
    theirs = mine;
    scene().settings().SetString(BindingKey(other.what, pad), theirs);
    told += (told.empty() ? "" : "; ") + Shown(pad, name) + " was " + other.caption + "'s: " + other.caption +
            " now has " + Shown(pad, mine);
  }
  mine = name;
  scene().settings().SetString(BindingKey(what, pad), name);
  return told;
}

// The defaults are put in place first, since the loop reads them back through BindingOf to store
// them.
void DesktopOptions::ResetBindings() {
  scene().System<engine::Input>().bindings = engine::Input::Bindings{};
  for (Bindable what : ALL_BINDABLE)
    for (bool pad : {false, true}) {
      const engine::Input::Binding& b = BindingOf(what);
      scene().settings().SetString(BindingKey(what, pad), pad ? b.padButton : b.key);
    }
}

}  // namespace game
