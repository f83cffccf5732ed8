#include "game/content/UiTemplates.h"

#include "engine/scene/Resources.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/content/UiBuilder.h"
#include "game/ui/AdsReward.h"
#include "game/ui/UIDeflect.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UILeaveConfirmation.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/ui/UITutorial.h"
#include "game/ui/UIUpgrade.h"

namespace game {

using engine::SceneObject;
using engine::Text;
using namespace game::ui;
namespace pal = game::ui::palette;

namespace {

void LoadingScreen(SceneObject& root) {
  Screen(root, pal::PANEL_SOLID, true);
  Label(root, "Title", At(0.5f, 0.6f, 1000, 200), "BULWARK", 150, pal::ACCENT, Text::Alignment::MiddleCenter, true);
  Label(root, "Loading", At(0.5f, 0.4f, 800, 80), "Loading...", 56, pal::DIM);
}

void VirtualJoystick(SceneObject& root) {
  auto& rect = engine::RectTransform::Of(root);
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 0.82f};  // leaves the HUD's top bar to its own buttons
  rect.sizeDelta = {0, 0};
  engine::Joystick::Build(root);
  // The icon that shows while the shield is up: the joystick screen's second child.
  engine::Image& icon = Panel(root, "Icon", At(0.5f, 0.12f, 120, 120), pal::ACCENT, 0);
  icon.sprite = engine::Sprite::Circle();
  icon.gameObject().SetActive(false);
}

void HomeScreen(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* menu = root.AddComponent<UIMainMenu>();
  Label(root, "Title", At(0.5f, 0.86f, 1000, 180), "BULWARK", 150, pal::ACCENT, Text::Alignment::MiddleCenter, true);
  menu->stageLevel = &Label(root, "Stage", At(0.5f, 0.77f, 800, 90), "Stage : 1", 64, pal::TEXT);
  Panel(root, "CoinBadge", At(0.5f, 0.71f, 360, 90), pal::PANEL, 45);
  menu->highScore = &Label(root, "Coins", At(0.5f, 0.71f, 320, 90), "0", 56, pal::WARM);
  menu->startButton = &TextButton(root, "Start", At(0.5f, 0.2f, 620, 150), "START");
  menu->upgradeButton = &TextButton(root, "Upgrades", At(0.5f, 0.1f, 520, 110), "UPGRADES", pal::WARM);
  Label(root, "SoundLabel", At(0.12f, 0.95f, 200, 60), "Sound", 44, pal::DIM);
  menu->sound = &Switch(root, "Sound", At(0.12f, 0.91f, 150, 70));
}

void UpgradeRow(SceneObject& parent, const char* name, float y, const char* title, engine::Button*& buy,
                engine::Text*& price, engine::Text*& level) {
  Panel(parent, std::string(name) + "Row", At(0.5f, y, 960, 200), pal::PANEL, 30);
  Label(parent, std::string(name) + "Title", At(0.32f, y + 0.02f, 560, 70), title, 52, pal::TEXT,
        Text::Alignment::MiddleLeft, true);
  level = &Label(parent, std::string(name) + "Level", At(0.32f, y - 0.025f, 560, 60), "LVL 1", 44, pal::DIM,
                 Text::Alignment::MiddleLeft);
  buy = &TextButton(parent, std::string(name) + "Buy", At(0.78f, y, 300, 120), "", pal::WARM);
  price = &Label(buy->gameObject(), "Price", At(0.5f, 0.5f, 300, 120), "50", 52, pal::PANEL_SOLID);
}

void UpgradeScreen(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* up = root.AddComponent<UIUpgrade>();
  Label(root, "Title", At(0.5f, 0.88f, 1000, 140), "UPGRADES", 100, pal::ACCENT, Text::Alignment::MiddleCenter, true);
  Panel(root, "CoinBadge", At(0.5f, 0.8f, 360, 90), pal::PANEL, 45);
  up->coin = &Label(root, "Coins", At(0.5f, 0.8f, 320, 90), "0", 56, pal::WARM);
  UpgradeRow(root, "Capacity", 0.62f, "Shield capacity", up->shieldCapacity, up->capacityText, up->capacityLevelText);
  UpgradeRow(root, "Recover", 0.48f, "Recharge speed", up->shieldRecover, up->recoverText, up->recoverLevelText);
  UpgradeRow(root, "Immune", 0.34f, "Barrier time", up->immuneDuration, up->immuneText, up->immuneLevelText);
  up->homeButton = &TextButton(root, "Home", At(0.5f, 0.12f, 520, 120), "BACK");
}

void InGame(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* hud = root.AddComponent<UIGameplay>();
  Panel(root, "TopBar", At(0.5f, 0.955f, 1080, 170), pal::PANEL, 0);
  hud->stageNow = &Label(root, "StageNow", At(0.1f, 0.955f, 120, 80), "1", 56, pal::ACCENT);
  hud->distance = &Bar(root, "Progress", At(0.5f, 0.955f, 620, 40), pal::ACCENT);
  hud->nextStage = &Label(root, "NextStage", At(0.9f, 0.955f, 120, 80), "2", 56, pal::DIM);
  hud->batteryShield = &Bar(root, "Battery", At(0.5f, 0.06f, 620, 50), {0, 255, 31, 255});
  hud->pauseButton = &TextButton(root, "Pause", At(0.92f, 0.88f, 120, 120), "II", pal::TEXT);
  engine::Image& comboBack = Panel(root, "Combo", At(0.5f, 0.8f, 420, 110), pal::PANEL, 55);
  hud->combo = &comboBack.gameObject();
  Label(*hud->combo, "ComboText", At(0.5f, 0.5f, 400, 100), "Combo 2X", 60, pal::WARM, Text::Alignment::MiddleCenter,
        true);
  hud->combo->SetActive(false);
}

void PauseScreen(SceneObject& root) {
  Screen(root, {0, 0, 0, 150}, true);
  auto* pause = root.AddComponent<UIPause>();
  Panel(root, "Dialog", At(0.5f, 0.5f, 820, 700), pal::PANEL_SOLID, 40);
  Label(root, "Title", At(0.5f, 0.6f, 700, 120), "PAUSED", 90, pal::ACCENT, Text::Alignment::MiddleCenter, true);
  pause->resume = &TextButton(root, "Resume", At(0.5f, 0.5f, 560, 130), "RESUME");
  pause->mainMenu = &TextButton(root, "MainMenu", At(0.5f, 0.41f, 560, 130), "MAIN MENU", pal::WARM);
}

void TutorialScreen(SceneObject& root) {
  Screen(root, {0, 0, 0, 90}, true);
  root.AddComponent<UITutorial>();
  Panel(root, "Card", At(0.5f, 0.5f, 900, 560), pal::PANEL_SOLID, 40);
  Label(root, "Raise", At(0.5f, 0.57f, 860, 80), "Press to raise the shield", 54, pal::TEXT);
  Label(root, "Turn", At(0.5f, 0.52f, 860, 80), "Drag to turn it at the bullets", 54, pal::ACCENT);
  Label(root, "Rest", At(0.5f, 0.47f, 860, 80), "Let go to recharge", 54, pal::WARM);
}

void ResultScreen(SceneObject& root) {
  Screen(root, {0, 0, 0, 170}, true);
  auto* result = root.AddComponent<UIResult>();
  Panel(root, "Dialog", At(0.5f, 0.52f, 880, 900), pal::PANEL_SOLID, 40);
  Label(root, "Title", At(0.5f, 0.66f, 800, 120), "GAME OVER", 96, pal::ACCENT, Text::Alignment::MiddleCenter, true);
  Label(root, "ScoreCaption", At(0.5f, 0.59f, 600, 70), "Score", 52, pal::DIM);
  result->score = &Label(root, "Score", At(0.5f, 0.53f, 700, 140), "0", 120, pal::WARM, Text::Alignment::MiddleCenter,
                         true);
  result->retry = &TextButton(root, "Retry", At(0.5f, 0.43f, 560, 130), "RETRY");
  result->backToMenu = &TextButton(root, "MainMenu", At(0.5f, 0.35f, 560, 120), "MAIN MENU", pal::WARM);
}

void LeaveConfirmation(SceneObject& root) {
  Screen(root, {0, 0, 0, 170}, true);
  auto* leave = root.AddComponent<UILeaveConfirmation>();
  Panel(root, "Dialog", At(0.5f, 0.5f, 860, 560), pal::PANEL_SOLID, 40);
  Label(root, "Ask", At(0.5f, 0.56f, 800, 100), "Leave the game?", 72, pal::TEXT);
  leave->yes = &TextButton(root, "Yes", At(0.32f, 0.45f, 300, 130), "YES", pal::WARM);
  leave->no = &TextButton(root, "No", At(0.68f, 0.45f, 300, 130), "NO");
}

void FadeScreen(SceneObject& root) { Screen(root, {5, 8, 20, 255}, true); }

void DeflectScreen(SceneObject& root) {
  Screen(root, pal::CLEAR, false);
  auto* flash = root.AddComponent<UIDeflect>();
  flash->deflectImage = root.GetComponent<engine::Image>();
  flash->colorChange = {{{255, 80, 220, 70}, {40, 220, 255, 70}, {120, 255, 120, 70}, {255, 200, 40, 70}}};
}

void RewardedAds(SceneObject& root) {
  Screen(root, {0, 0, 0, 170}, true);
  auto* reward = root.AddComponent<AdsReward>();
  Panel(root, "Dialog", At(0.5f, 0.5f, 860, 620), pal::PANEL_SOLID, 40);
  Label(root, "Offer", At(0.5f, 0.58f, 800, 100), "Keep running?", 72, pal::TEXT);
  reward->watchAds = &TextButton(root, "Watch", At(0.5f, 0.49f, 600, 130), "WATCH AN AD");
  reward->skipAds = &TextButton(root, "Skip", At(0.5f, 0.41f, 600, 110), "NO THANKS", pal::WARM);
}

}  // namespace

void RegisterUiTemplates(engine::Resources& resources) {
  const std::string ui = "Prefabs/UI/";
  resources.Register(ui + "NewLoadingScreen", LoadingScreen);
  resources.Register(ui + "VirtualJoystick", VirtualJoystick);
  resources.Register(ui + "HomeScreen", HomeScreen, false);
  resources.Register(ui + "Upgrade", UpgradeScreen, false);
  resources.Register(ui + "InGame", InGame, false);
  resources.Register(ui + "PauseScreen", PauseScreen, false);
  resources.Register(ui + "TutorialScreen", TutorialScreen, false);
  resources.Register(ui + "ResultScreen", ResultScreen, false);
  resources.Register(ui + "LeaveConfirmation", LeaveConfirmation, false);
  resources.Register(ui + "FadeScreen", FadeScreen, false);
  resources.Register(ui + "DeflectScreen", DeflectScreen, false);
  resources.Register(ui + "RewardedAds", RewardedAds, false);
}

}  // namespace game
