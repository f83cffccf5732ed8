/*
 * Loads the stored answers into two toggles and stores them again when the confirm button is
 * pressed. Start wires the listeners; Update waits for the boot to finish, then checks once
 * whether the question still has to be asked. Flipping a toggle changes only its label: nothing is
 * stored or passed on until Confirm runs.
 */
#include "game/ui/UIConsent.h"

#include "engine/scene/Scene.h"
#include "engine/sdk/OutboxAnalytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Boot.h"
#include "game/services/Consent.h"
#include "game/ui/UIManager.h"

namespace game {

void UIConsent::ListRequiredParts(PartList& parts) {
  parts.Required("dialog", dialog);
  parts.Required("personalisedAds", personalisedAds);
  parts.Required("shareAnalytics", shareAnalytics);
  parts.Required("confirm", confirm);
}

void UIConsent::Start() {
  confirm->onClick.AddListener([this] { Confirm(); });
  personalisedAds->onChange.AddListener([this](bool) { ShowStates(); });
  shareAnalytics->onChange.AddListener([this](bool) { ShowStates(); });
}

void UIConsent::Update() {
  if (checkedFirstLaunch_) return;
  // Looked for once: searching the whole scene on each frame of the boot cost more than the rest of it.
  if (!uiMasterRef_)
    if (UIManager* uiMaster = scene().FindComponent<UIManager>(true)) uiMasterRef_ = uiMaster->ref();
  auto* ui = static_cast<UIManager*>(uiMasterRef_.get());
  // A manager not found yet and an unfinished boot are handled alike: the check waits for a later
  // frame.
  if (!ui || !ui->boot->finished()) return;
  checkedFirstLaunch_ = true;
  if (!Consent::Asked(scene().settings())) Open();
}

bool UIConsent::isOpen() const { return dialog->liveInTree(); }

void UIConsent::Open() {
  const Consent consent = Consent::Load(scene().settings());
  personalisedAds->SetOnQuietly(consent.personalisedAds);
  shareAnalytics->SetOnQuietly(consent.shareAnalytics);
  // Called directly, so the labels match the loaded answers without relying on onChange after the
  // quiet sets above.
  ShowStates();
  dialog->SetSwitchedOn(true);
}

void UIConsent::ShowStates() {
  if (adsState && personalisedAds) adsState->text = personalisedAds->isOn() ? "ON" : "OFF";
  if (analyticsState && shareAnalytics) analyticsState->text = shareAnalytics->isOn() ? "ON" : "OFF";
}

void UIConsent::Confirm() {
  Consent consent;
  consent.personalisedAds = personalisedAds->isOn();
  consent.shareAnalytics = shareAnalytics->isOn();
  consent.Store(scene().settings());
  // Ad requests read the answer as they are made; the analytics sink is told now.
  auto* sink = dynamic_cast<engine::OutboxAnalytics*>(&scene().System<engine::AnalyticsService>().sink());
  // The cast gives null for another kind of sink, which is then told nothing; the answer has been
  // stored either way.
  if (sink) sink->SetSharing(consent.shareAnalytics);
  dialog->SetSwitchedOn(false);
}

}  // namespace game
