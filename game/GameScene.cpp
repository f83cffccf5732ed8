/*
 * Assembles the whole game scene in code: templates and input systems first, then cameras, the
 * screens' canvas, managers, overlays and the services controller. Components are joined by plain
 * pointer fields, so an object has to be created before the line that hands it to another. Loading
 * itself is not done inline; it is queued as callbacks on the Boot component, which call into the
 * managers wired here. The caller gets the main pieces back as handles. A second function gathers
 * the settings keys that the game stores.
 */
#include "game/GameScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiRect.h"
#include "game/actors/Vanish.h"
#include "game/content/GameContent.h"
#include "game/content/GameSounds.h"
#include "game/content/KillCamOverlay.h"
#include "game/content/OverlayTemplates.h"
#include "game/content/PromoPanel.h"
#include "game/content/UiTemplates.h"
#include "game/content/WorldTemplates.h"
#include "game/core/Boot.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsKeys.h"
#include "game/core/ShieldBattery.h"
#include "game/core/StageManager.h"
#include "game/core/TemplateParts.h"
#include "game/core/UpgradeManager.h"
#include "game/effects/CameraMovement.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/SoundManager.h"
#include "game/effects/VibrateController.h"
#include "game/services/AdsManager.h"
#include "game/services/Consent.h"
#include "game/services/SDKController.h"
#include "game/ui/DesktopControls.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/ServerAdView.h"
#include "game/ui/UIManager.h"
#include "game/world/ResourceManager.h"

namespace game {

namespace {

// The puff shown where a robot or a boss is put into play; the stage manager clones it.
void BuildSpawnDust(engine::SceneObject& dust) {
  auto* puff = dust.Add<engine::ParticleSystem>();
  puff->burstCount = 24;
  puff->minSpeed = 1.5f;
  puff->maxSpeed = 4.0f;
  puff->spread = 70;
  // Size and alpha fall together, from 1.2 to 0.2 and from 0.8 to 0, so the particles fade out
  // instead of popping away.
  puff->startSize = 1.2f;
  puff->endSize = 0.2f;
  puff->startColor = {0.75f, 0.85f, 1.0f, 0.8f};
  puff->endColor = {0.4f, 0.5f, 0.8f, 0.0f};
  puff->gravity = {0, -2.0f, 0};
  dust.transform.SetLocalAngles({-90, 0, 0});  // puffs upwards
  dust.Add<Vanish>();
}

}  // namespace

GameScene::Handles GameScene::Build(engine::Scene& scene) {
  RegisterUiTemplates(scene.resources);
  RegisterWorldTemplates(scene.resources);
  // The stage manager's dust is built further down by looking up this same name, so the
  // registration has to come first and the two strings must stay equal.
  scene.resources.Register("Prefabs/Particles/SpawnDust", BuildSpawnDust, false);
  // Input first, so that every frame begins with the frame's input.
  scene.System<engine::Input>();
  scene.System<engine::UISystem>();
  scene.System<engine::FocusSystem>();  // after the pointer's dispatch

  Handles h;
  engine::SceneObject* sun = scene.CreateObject("Sun");
  sun->transform.SetEulerAngles({50, -30, 0});
  sun->Add<engine::Light>();

  h.mainCamera = scene.CreateObject("MainCamera");
  h.mainCamera->Add<engine::Camera>();
  h.mainCamera->Add<CameraMovement>();
  h.mainCamera->transform.localPosition = {-5.0f, 4.0f, 8.0f};
  engine::SceneObject* loadingCamera = scene.CreateObject("LoadingCamera");
  auto* loadingView = loadingCamera->Add<engine::Camera>();
  loadingView->depth = 1;
  loadingView->clearColor = {0.04f, 0.06f, 0.14f};

  h.canvas = scene.CreateObject("Canvas");
  // The canvas object needs a UiRect as well: children find their layout area through the parent's
  // UiRect, and without one they would be laid out against an empty area.
  engine::UiRect::Of(*h.canvas);
  h.canvas->Add<engine::Canvas>();

  // Four empty objects that only serve as parents; the ResourceManager receives them below, which
  // keeps bullets, enemies, the player and the background in separate branches.
  engine::SceneObject* bullets = scene.CreateObject("Bullets");
  engine::SceneObject* enemies = scene.CreateObject("Enemies");
  engine::SceneObject* playerRoot = scene.CreateObject("PlayerRoot");
  engine::SceneObject* background = scene.CreateObject("Background");

  engine::SceneObject* managers = scene.CreateObject("Managers");
  h.adsManager = managers->Add<AdsManager>();
  // The built-in network's ids; a remote network is given its own by the scene.
  h.adsManager->APP_ID_ANDROID = "bulwark-house";
  h.adsManager->BANNER_ANDROID = "bulwark-house/banner";
  h.adsManager->INTERSTITIAL_ANDROID = "bulwark-house/interstitial";
  h.adsManager->REWARDED_VIDEO_ANDROID = "bulwark-house/rewarded";
  // The game manager's links are filled in stages, because the stage, resource, battery and UI
  // managers it points to are created further down; the last one, uiMaster, is set after the boot
  // steps are queued.
  h.gameMaster = managers->Add<GameManager>();
  h.gameMaster->adsManager = h.adsManager;
  h.gameMaster->vibrateController = managers->Add<VibrateController>();
  h.gameMaster->cam = h.mainCamera;

  auto* stage = scene.CreateObject("StageManager")->Add<StageManager>();
  stage->oriDust = scene.resources.BuildObject(scene.resources.Find("Prefabs/Particles/SpawnDust"), &stage->object());

  auto* resources = scene.CreateObject("ResourceManager")->Add<ResourceManager>();
  resources->bulletParent = bullets;
  resources->enemyParent = enemies;
  resources->playerParent = playerRoot;
  resources->backgroundParent = background;
  resources->characterMat = CharacterMaterials();
  stage->resourceMaster = resources;
  h.gameMaster->stageMaster = stage;
  h.gameMaster->resourceMaster = resources;

  auto* particles = scene.CreateObject("ParticleManager")->Add<ParticleManager>();

  engine::SceneObject* soundObject = scene.CreateObject("SoundManager");
  auto* sound = soundObject->Add<SoundManager>();
  // Each source sits on a child of its own, so looping can be set for the music without touching
  // the effects.
  sound->SFX = soundObject->AddChild("SFX")->Add<engine::AudioSource>();
  sound->BGM = soundObject->AddChild("BGM")->Add<engine::AudioSource>();
  sound->BGM->loop = true;
  LoadGameSounds(*sound);

  engine::SceneObject* uiObject = scene.CreateObject("UIManager");
  auto* upgrades = uiObject->Add<UpgradeManager>();
  h.uiMaster = uiObject->Add<UIManager>();
  auto* battery = uiObject->Add<ShieldBattery>();
  battery->gameMaster = h.gameMaster;
  battery->upgrades = upgrades;
  h.gameMaster->battery = battery;
  // The boot steps right after the screen manager, where its task has always started.
  auto* boot = uiObject->Add<Boot>();
  h.uiMaster->boot = boot;
  // The boot callbacks outlive this function's locals, so they capture plain pointers by value;
  // capturing `h` by reference would leave them with a dangling reference once Build returns.
  UIManager* uiMaster = h.uiMaster;
  boot->steps.push_back({"quiet", 0, [uiMaster] { return uiMaster->QuietLoading(); }});
  // One step per screen, each with its own copy of the index: a count of 3 would queue
  // LoadScreen(0), LoadScreen(1) and LoadScreen(2). Together with the quiet step before and the
  // seven after, this function queues SCREEN_COUNT + 8 steps.
  for (size_t i = 0; i < UIManager::SCREEN_COUNT; ++i)
    boot->steps.push_back({"a screen", 1, [uiMaster, i] { return uiMaster->LoadScreen(i); }});
  GameManager* gameMaster = h.gameMaster;
  boot->steps.push_back({"progress", 1, [gameMaster] { return gameMaster->PreLoad(); }});
  boot->steps.push_back({"stages", 1, [stage] { return stage->PreLoad(); }});
  boot->steps.push_back({"pools", 1, [resources] { return resources->PreLoad(); }});
  boot->steps.push_back({"particles", 1, [particles] { return particles->PreLoad(); }});
  boot->steps.push_back({"upgrades", 0, [upgrades] { return upgrades->PreLoad(); }});
  boot->steps.push_back({"battery", 0, [battery] { return battery->PreLoad(); }});
  // Queued last here, behind the steps for progress, stages, pools, particles, upgrades and
  // battery.
  boot->steps.push_back({"menu", 1, [uiMaster] { return uiMaster->ShowMenu(); }});
  GameContent::Install(scene, {h.gameMaster, stage, upgrades, particles});
  h.uiMaster->canvas = h.canvas;
  h.uiMaster->cameraLoading = loadingCamera;
  h.gameMaster->uiMaster = h.uiMaster;

  // Over the screens, under the consent question and the ads: the replay of a fatal hit.
  engine::SceneObject* replay = scene.CreateObject("KillCam");
  engine::UiRect::Of(*replay);
  // The explicit draw orders are 1 for the promotion panel, 5 for this replay and 10 for the
  // overlay. Raycasts follow the same order, so a higher canvas that draws something at a point
  // also takes the tap there. A new canvas needs a number that fits both roles.
  replay->Add<engine::Canvas>()->drawOrder = 5;
  h.uiMaster->killCam = &BuildKillCam(*replay);

  // Over every screen: the consent question and the built-in network's ads.
  engine::SceneObject* overlay = scene.CreateObject("Overlay");
  engine::UiRect::Of(*overlay);
  overlay->Add<engine::Canvas>()->drawOrder = 10;
  h.consent = &BuildConsentDialog(*overlay);
  h.adView = &BuildHouseAdView(*overlay);
  BuildServerAdView(*overlay);
  uiObject->Add<DesktopOptions>();
  uiObject->Add<DesktopControls>();

  // The services controller lives on an object of its own. It wakes (and starts the
  // list fetch) once its scene-set fields are in place.
  engine::SceneObject* servicesObject = scene.CreateObject("SDKController");
  servicesObject->SetSwitchedOn(false);
  auto* services = servicesObject->Add<SDKController>();
  services->adsManager = h.adsManager;
  services->ATTRIBUTION_SDK_KEY = "bulwark-dev";
  services->ATTRIBUTION_PACKAGE_ANDROID = "dev.bulwark.game";
  services->ATTRIBUTION_ID_IOS = "dev.bulwark.game";
  services->packageApp = "dev.bulwark.game";
  // The panel has a canvas of its own, above the screens'.
  engine::SceneObject* promoCanvas = scene.CreateObject("PromoCanvas");
  engine::UiRect::Of(*promoCanvas);
  // Creation order only breaks ties between equal draw orders, so this canvas stays below the
  // replay and the overlay although it is made after them.
  promoCanvas->Add<engine::Canvas>()->drawOrder = 1;
  services->cpVideo = &BuildPromoPanel(*promoCanvas);
  h.sdkController = services;
  // Whatever the controller reads on waking has to be assigned above this line; cpVideo is the
  // last such field, which is why the panel is built while the object is still off.
  servicesObject->SetSwitchedOn(true);
  RequireTemplateParts(scene, ResourceManager::PooledTemplates());
  return h;
}

// Joins the desktop options' keys, the general settings keys and the consent keys, in that order.
// Nothing removes duplicates, so a key listed in two of the sources would appear twice.
std::vector<std::string> GameScene::OwnedSettingsKeys() {
  std::vector<std::string> keys = DesktopOptions::StoredKeys();
  keys.insert(keys.end(), std::begin(SettingsKeys::ALL), std::end(SettingsKeys::ALL));
  keys.insert(keys.end(), std::begin(Consent::KEYS), std::end(Consent::KEYS));
  return keys;
}

}  // namespace game
