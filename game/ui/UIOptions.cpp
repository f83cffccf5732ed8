/*
 * Runs the options screen: presses and drags go straight to DesktopOptions, the app or the
 * KillCam, and Refresh reads the state back from them every frame the screen is on. The screen
 * therefore keeps no copy of a setting, only what it is waiting for and whether the tutorial was
 * asked for. Open builds it once and StartInit wires it; after that AfterUpdate drives it, giving
 * input first to a waiting binding and then to the back key.
 */
#include "game/ui/UIOptions.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Wiring.h"
#include "game/effects/SoundManager.h"
#include "game/ui/KillCam.h"
#include "game/ui/PadButtonNames.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

void OnClick(engine::Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

// A drag stores each whole percent it passes; the arrow keys step by VOLUME_STEP.
void OnSlide(engine::Slider* bar, std::function<void(int)> action) {
  if (!bar) return;
  bar->minValue = 0;
  bar->maxValue = DesktopOptions::FULL_VOLUME;
  // The step is a share of the whole range: with a full volume of 100, 10 / 100 gives 0.1. The
  // cast comes before the division because whole numbers would give 0.
  bar->keyStep = static_cast<float>(UIOptions::VOLUME_STEP) / DesktopOptions::FULL_VOLUME;
  bar->onChange.AddListener([action = std::move(action)](float v) { action(static_cast<int>(std::lround(v))); });
}

void Click() { Require<SoundManager>().PlayClickSound(); }

// Row i of `bindings` belongs to action i here, and every loop below depends on the two orders
// matching.
constexpr const auto& kRows = DesktopOptions::ALL_BINDABLE;

}  // namespace

// Only the two pages are listed, as they are switched without a null check; the other parts are
// checked where they are used.
void UIOptions::ListRequiredParts(PartList& parts) {
  parts.Required("generalPage", generalPage);
  parts.Required("controlsPage", controlsPage);
}

void UIOptions::Open(engine::Scene& scene) {
  UIManager* uiMaster = &Require<UIManager>();
  // A build without the desktop's options (a phone) has no screen to open.
  DesktopOptions* options = scene.FindComponent<DesktopOptions>();
  if (!uiMaster->canvas || !options) return;
  // Built on the first opening and then kept. StartInit runs only in this branch, since a second
  // run would add each listener twice and one press would act twice.
  if (!uiMaster->optionsScreen) {
    uiMaster->optionsScreen = engine::BuildObject(engine::Resources::Load(PATH), uiMaster->canvas);
    if (!uiMaster->optionsScreen) return;
    if (auto* screen = uiMaster->optionsScreen->Find<UIOptions>()) screen->StartInit(*options);
  }
  uiMaster->optionsScreen->SetSwitchedOn(true);
  Click();
}

void UIOptions::StartInit(DesktopOptions& options) {
  // Set before anything else, because the listeners and the Refresh at the end go through it.
  options_ = &options;
  OnSlide(music.bar, [this](int percent) { options_->SetMusicVolume(percent); });
  OnSlide(effects.bar, [this](int percent) { options_->SetEffectsVolume(percent); });
  // The state is read at the moment of the press, so the switch flips what really holds even if it
  // changed elsewhere.
  OnClick(fullscreen.button, [this] { options_->SetFullscreen(!scene().app.fullscreen()); });
  OnClick(vsync.button, [this] { options_->SetVsync(!scene().app.vsync()); });
  OnClick(haptics.button, [this] { options_->SetHaptics(!options_->haptics); });
  OnClick(reduceFlashing.button, [this] { options_->SetReduceFlashing(!options_->reduceFlashing); });
  OnClick(tutorial.button, [this] {
    options_->ShowTutorialAgain();
    tutorialQueued_ = true;
  });
  OnClick(showHit.button, [this] {
    if (auto* replay = scene().FindComponent<KillCam>()) replay->SetOn(!replay->on());
  });
  for (size_t i = 0; i < bindings.size(); ++i) {
    OnClick(bindings[i].key.button, [this, i] { Wait(kRows[i], false); });
    OnClick(bindings[i].pad.button, [this, i] { Wait(kRows[i], true); });
  }
  OnClick(back, [this] { Close(); });
  OnClick(controls.button, [this] {
    ShowControls(true);
    Click();
  });
  OnClick(done, [this] {
    ShowControls(false);
    Click();
  });
  OnClick(reset, [this] {
    options_->ResetBindings();
    SetText(status, "Every key and button is as the game ships");
    Click();
  });
  // An action without a pad button of its own keeps its caption, "Stick", but its button cannot
  // start a wait.
  for (size_t i = 0; i < bindings.size(); ++i)
    if (bindings[i].pad.button && !DesktopOptions::HasPadButton(kRows[i])) bindings[i].pad.button->takesPresses = false;
  ShowControls(false);
  Refresh();
}

// Turning the page either way drops a pending wait and the last message, so neither turns up again
// on the next visit.
void UIOptions::ShowControls(bool shown) {
  waiting_.active = false;
  SetText(status, "");
  generalPage->SetSwitchedOn(!shown);
  controlsPage->SetSwitchedOn(shown);
}

void UIOptions::Close() {
  // Back to the general page before hiding, because the same screen object is shown at the next
  // opening.
  ShowControls(false);
  tutorialQueued_ = false;
  object().SetSwitchedOn(false);
  Click();
}

void UIOptions::Wait(DesktopOptions::Bindable what, bool pad) {
  // Replaces a wait already running, so at most one button asks for input at a time.
  waiting_ = {true, what, pad, scene().time.frameCount};
  Refresh();
}

void UIOptions::TakeBinding() {
  const engine::Input& input = scene().System<engine::Input>();
  // The press that began the wait must not answer it: begun in frame 120, the first input taken is
  // that of frame 121.
  if (scene().time.frameCount <= waiting_.since) return;
  // Escape cancels a wait for a pad button too. A back press that is not Escape is no cancel and
  // goes on to the reading below.
  if (input.GetBackKeyDown() && input.keyPressed() == "Escape") {
    waiting_.active = false;  // cancelled
    return;
  }
  // Only the awaited device is read, so a key pressed during a wait for a pad button leaves the
  // wait running.
  const std::string& name = waiting_.pad ? input.padButtonPressed() : input.keyPressed();
  if (name.empty()) return;
  // Bind returns the line to show, and the wait ends whether the binding was accepted or refused.
  SetText(status, options_->Bind(waiting_.what, waiting_.pad, name));
  waiting_.active = false;
  Click();
}

// Late, so that the screen manager has already seen this screen open and left the back
// key to it.
void UIOptions::AfterUpdate() {
  if (!options_) return;
  // The back key is tested only when no wait was running, so the Escape that cancels a wait does
  // not also leave the page.
  if (waiting_.active) {
    TakeBinding();
  } else if (scene().System<engine::Input>().GetBackKeyDown()) {
    if (controlsPage->switchedOn()) {
      ShowControls(false);
      Click();
    } else {
      Close();
    }
  }
  // Close may just have switched the screen off, and then there is nothing to redraw.
  if (object().switchedOn()) Refresh();
}

void UIOptions::Refresh() {
  auto volume = [](Volume& v, int percent) {
    if (v.bar) v.bar->SetValueQuietly(static_cast<float>(percent));
    SetText(v.percent, std::to_string(percent) + "%");
  };
  volume(music, options_->musicVolume);
  volume(effects, options_->effectsVolume);
  auto onOff = [](OnOff& s, bool on) {
    SetText(s.caption, on ? "ON" : "OFF");
    const Look& look = on ? s.on : s.off;
    if (s.face) s.face->color = look.face;
    if (s.caption) s.caption->color = look.caption;
  };
  onOff(fullscreen, scene().app.fullscreen());
  onOff(vsync, scene().app.vsync());
  onOff(haptics, options_->haptics);
  onOff(reduceFlashing, options_->reduceFlashing);
  SetText(tutorial.caption, tutorialQueued_ ? "NEXT GAME" : "SHOW AGAIN");
  const auto* replay = scene().FindComponent<KillCam>();
  // Without a KillCam in the scene the switch reads OFF.
  onOff(showHit, replay && replay->on());
  for (size_t i = 0; i < bindings.size(); ++i) {
    const engine::Input::Binding& b = options_->BindingOf(kRows[i]);
    const bool keyWaits = waiting_.active && waiting_.what == kRows[i] && !waiting_.pad;
    const bool padWaits = waiting_.active && waiting_.what == kRows[i] && waiting_.pad;
    SetText(bindings[i].key.caption, keyWaits ? "PRESS A KEY" : b.key);
    const std::string pad = DesktopOptions::HasPadButton(kRows[i]) ? PadButtonLabel(b.padButton) : "Stick";
    SetText(bindings[i].pad.caption, padWaits ? "PRESS BUTTON" : pad);
  }
}

}  // namespace game
