#pragma once
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"

namespace game {

class SoundManager;
class UIManager;

// The player's desktop options, kept in the settings store and applied to the running
// game: music and effects volumes, full screen, vsync, the window's place, haptics,
// reduced flashing and the key and pad bindings. Every change is stored the moment it is
// made; the window's state is read back each frame, so F11 and moving the window are
// stored too. The sound switch keeps its own meaning (all sound on or off, "Music").
class DesktopOptions : public engine::Component {
public:
  static constexpr int FULL_VOLUME = 100;        // percent
  static constexpr float REDUCED_FLASH = 0.25f;  // of a flash's strength, with reduceFlashing
  // What the player can rebind, in the order the options list them. Those of play (the
  // shield to the turn keys) and those of the menus (back and the menu keys) each need
  // keys and buttons of their own; back belongs to both.
  enum class Bindable { Shield, Pause, Back, TurnLeft, TurnRight, MenuUp, MenuDown, MenuLeft, MenuRight, MenuPress };
  static constexpr Bindable ALL_BINDABLE[] = {
      Bindable::Shield, Bindable::Pause,    Bindable::Back,     Bindable::TurnLeft,  Bindable::TurnRight,
      Bindable::MenuUp, Bindable::MenuDown, Bindable::MenuLeft, Bindable::MenuRight, Bindable::MenuPress};

  int musicVolume = FULL_VOLUME;
  int effectsVolume = FULL_VOLUME;
  bool haptics = true;
  bool reduceFlashing = false;

  // Reads everything from the store into the app and the input; called when added.
  void OnFirstWake() override;
  // Volumes, haptics and flashes follow the fields; window changes are stored.
  void Update() override;

  void SetMusicVolume(int percent);
  void SetEffectsVolume(int percent);
  void SetFullscreen(bool on);
  void SetVsync(bool on);
  void SetHaptics(bool on);
  void SetReduceFlashing(bool on);
  void ShowTutorialAgain();
  // Binds a key (or a pad button) and stores it. One already bound to another action of
  // the same kind (play or menus) is swapped: that action takes this one's old key, so no
  // action is ever left without one and nothing fires two actions at once. A key the game
  // keeps for itself is refused. Returns what the player should be told (empty: nothing).
  std::string Bind(Bindable what, bool pad, const std::string& name);
  // Every binding back to how the game ships, stored.
  void ResetBindings();
  static const char* Name(Bindable what);     // the store's word: "Shield", "TurnLeft"...
  static const char* Caption(Bindable what);  // the player's: "Shield", "Turn left"...
  static bool HasPadButton(Bindable what);    // the turn keys have none: the stick turns
  // Every settings key the options keep, bindings included.
  static std::vector<std::string> StoredKeys();
  engine::Input::Binding& BindingOf(Bindable what);

private:
  void Apply();
  void StoreWindow();

  SoundManager* sound_ = nullptr;  // both taken when added
  UIManager* uiMaster = nullptr;
  engine::Application::WindowPlace storedPlace_;
  bool storedFullscreen_ = false;
};

}  // namespace game
