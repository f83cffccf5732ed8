#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessMixer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/content/EffectTemplates.h"
#include "game/content/GameSounds.h"
#include "game/effects/EffectPool.h"
#include "game/effects/ParticleManager.h"
#include "game/effects/SoundManager.h"
#include "tests/game/support/BootedGame.h"

using engine::SceneObject;
using game::ParticleManager;
using testing_support::BootedGame;
using testing_support::TempSettings;

namespace {

constexpr float kFrame = 0.05f;  // seconds: 0.75 s and 0.5 s are whole numbers of frames

// The effect templates and a particle manager after its preload, beside the sound manager it plays through.
struct Effects {
  Effects() {
    game::RegisterEffectTemplates(scene.resources);
    engine::SceneObject* sounds = scene.CreateObject("SoundManager");
    auto* sound = sounds->Add<game::SoundManager>();
    sound->SFX = sounds->AddChild("SFX")->Add<engine::AudioSource>();
    game::LoadGameSounds(*sound);
    pm = scene.CreateObject("ParticleManager")->Add<ParticleManager>();
    pm->StartTask(pm->PreLoad());
    Frames(3);  // two physics steps
  }
  void Frame() { loop.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Live copies made from the template at `path`.
  std::vector<SceneObject*> CopiesOf(const std::string& path) const {
    std::vector<SceneObject*> found;
    std::vector<engine::ParticleSystem*> systems;
    scene.FindComponents<engine::ParticleSystem>(systems, true);
    for (auto* ps : systems) {
      SceneObject* root = &ps->object();
      while (root->parent() && root->templatePath().empty()) root = root->parent();
      if (root->templatePath() == path && std::find(found.begin(), found.end(), root) == found.end())
        found.push_back(root);
    }
    return found;
  }
  static size_t LiveParticles(const SceneObject& root) {
    std::vector<engine::ParticleSystem*> systems;
    root.FindAllInTree<engine::ParticleSystem>(systems, true);
    size_t n = 0;
    for (auto* ps : systems) n += ps->particleCount();
    return n;
  }

  engine::Scene scene;
  engine::FrameLoop loop{scene};
  ParticleManager* pm = nullptr;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(Particles, BootLeavesTheFourSharedEffectsHiddenUnderTheEffectParent) {
  TempSettings settings;
  BootedGame game(settings.path());
  ASSERT_TRUE(game.Boot());
  ParticleManager* pm = ParticleManager::Instance();
  ASSERT_NE(pm, nullptr);
  ASSERT_NE(pm->ParticleTemp, nullptr);
  const struct {
    SceneObject* instance;
    const char* path;
  } shared[] = {{pm->explode, "Prefabs/Particles/Bazooka_Explosion"},
                {pm->bazookaFront, "Prefabs/Particles/Bazooka_Shoot_Particle"},
                {pm->bazookaBehind, "Prefabs/Particles/Bazooka_Shoot_Particle_Back"},
                {pm->shieldHit, "Prefabs/Particles/ShieldHit"}};
  for (const auto& s : shared) {
    ASSERT_NE(s.instance, nullptr) << s.path;
    EXPECT_EQ(s.instance->templatePath(), s.path);
    EXPECT_FALSE(s.instance->switchedOn()) << s.path;
    EXPECT_EQ(s.instance->parent(), pm->ParticleTemp) << s.path;
    EXPECT_EQ(s.instance->tag, "Particle");
    EXPECT_NE(s.instance->FindInTree<engine::ParticleSystem>(true), nullptr) << s.path;
  }
  for (auto& slots : {pm->shieldCombo, pm->explodeCombo, pm->textParticleComb}) {
    EXPECT_EQ(slots.size(), 5u);
    for (const auto& slot : slots) EXPECT_FALSE(slot);
  }
  EXPECT_TRUE(pm->queueTasks.empty());
}

// The levels the bullets pass: the shield level wraps every four deflections, the
// explosion level tops out at 4. Every level they can produce has its template.
TEST(Particles, ComboLevelsPickTheirTemplatesAndPlaces) {
  const struct {
    int combo;
    int shieldLevel;
    int explodeLevel;
  } cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 1, 4}, {6, 2, 4}, {7, 3, 4}, {8, 4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("combo " + std::to_string(c.combo));
    Effects fx;
    const glm::vec3 shieldAt(0.5f, 1.2f, 1.3f), robotAt(-4, 0, 42);
    fx.pm->CallShieldCombo(c.shieldLevel, shieldAt);
    fx.pm->CallExplodeCombo(c.explodeLevel, robotAt);
    fx.pm->PlayTextComboParticle(c.explodeLevel, robotAt);

    const struct {
      engine::Ref<SceneObject> copy;
      std::string path;
      glm::vec3 at;
    } made[] = {
        {fx.pm->shieldCombo[c.shieldLevel], "Prefabs/Particles/ShieldDeflect" + std::to_string(c.shieldLevel),
         shieldAt},
        {fx.pm->explodeCombo[c.explodeLevel], "Prefabs/Particles/ExplosionCombo" + std::to_string(c.explodeLevel),
         robotAt},
        {fx.pm->textParticleComb[c.explodeLevel],
         "Prefabs/Particles/ComboParticleText" + std::to_string(c.explodeLevel), robotAt + glm::vec3(0, 4, 0)},
    };
    for (const auto& m : made) {
      ASSERT_TRUE(m.copy) << m.path;
      EXPECT_EQ(m.copy->templatePath(), m.path);
      EXPECT_EQ(m.copy->parent(), fx.pm->ParticleTemp);
      EXPECT_TRUE(m.copy->liveInTree());
      ExpectNear(m.copy->transform.position(), m.at);
    }
    fx.Frame();
    for (const auto& m : made) EXPECT_GT(Effects::LiveParticles(*m.copy), 0u) << m.path << " shows something";
  }
}

TEST(Particles, ANewComboCopyTakesTheSlotAndLeavesTheOldOnePlaying) {
  Effects fx;
  fx.pm->CallExplodeCombo(4, {1, 0, 0});
  const engine::Ref<SceneObject> first = fx.pm->explodeCombo[4];
  fx.pm->CallExplodeCombo(4, {2, 0, 0});
  ASSERT_TRUE(first);
  EXPECT_NE(fx.pm->explodeCombo[4].get(), first.get());
  EXPECT_TRUE(first->switchedOn());
  EXPECT_EQ(fx.CopiesOf("Prefabs/Particles/ExplosionCombo4").size(), 2u);

  fx.pm->PlayTextComboParticle(2, {1, 2, 3});
  ASSERT_TRUE(fx.pm->textParticleComb[2]);
  EXPECT_EQ(fx.pm->textParticleComb[2]->templatePath(), "Prefabs/Particles/ComboParticleText2");
  ExpectNear(fx.pm->textParticleComb[2]->transform.position(), {1, 6, 3});
}

// Nothing else hides a combo copy, so each must switch itself off once its particles are
// spent, and not before; the next event of its level shows the same copy again.
TEST(Particles, ComboCopiesSwitchThemselvesOffWhenSpentAndAreShownAgain) {
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Effects fx;
    fx.pm->CallShieldCombo(level, {0, 1, 1});
    fx.pm->CallExplodeCombo(level, {3, 0, 40});
    fx.pm->PlayTextComboParticle(level, {3, 0, 40});
    const engine::Ref<SceneObject> copies[] = {fx.pm->shieldCombo[level], fx.pm->explodeCombo[level],
                                               fx.pm->textParticleComb[level]};
    const float life = game::ComboEffectLifetime(level);
    EXPECT_GT(life, 0.5f);
    EXPECT_LT(life, 2.0f);
    const int framesAlive = static_cast<int>(life / kFrame + 1e-3f);
    fx.Frames(framesAlive - 1);
    for (const auto& copy : copies) {
      ASSERT_TRUE(copy);
      EXPECT_TRUE(copy->switchedOn()) << "still showing just before its lifetime ends";
      EXPECT_EQ(Effects::LiveParticles(*copy), 0u) << copy->templatePath() << " has spent its particles";
    }
    fx.Frames(2);
    for (const auto& copy : copies) {
      ASSERT_TRUE(copy) << "kept to be shown again";
      EXPECT_FALSE(copy->switchedOn()) << "off after its lifetime";
    }
    EXPECT_EQ(fx.pm->ParticleTemp->childCount(), 7u) << "the shared effects and the three idle copies";

    fx.pm->CallExplodeCombo(level, {5, 0, 50});
    EXPECT_EQ(fx.pm->explodeCombo[level].get(), copies[1].get()) << "the idle copy is shown again";
    EXPECT_TRUE(copies[1]->switchedOn());
    ExpectNear(copies[1]->transform.position(), {5, 0, 50});
    EXPECT_EQ(fx.pm->ParticleTemp->childCount(), 7u);
    fx.Frame();
    EXPECT_GT(Effects::LiveParticles(*copies[1]), 0u) << "it plays from the start";
  }
}

// A burst larger than the pool keeps: the copy shown longest ago starts over at the new
// place, so a long burst cannot pile up copies.
TEST(Particles, ABurstPastThePoolRestartsTheOldestCopy) {
  Effects fx;
  const size_t most = game::EffectPool::MAX_COPIES;
  std::vector<engine::Ref<SceneObject>> shown;
  for (size_t i = 0; i < most; ++i) {
    fx.pm->CallExplodeCombo(4, {static_cast<float>(i), 0, 0});
    shown.push_back(fx.pm->explodeCombo[4]);
  }
  fx.Frame();
  fx.pm->CallExplodeCombo(4, {99, 0, 0});
  EXPECT_EQ(fx.CopiesOf("Prefabs/Particles/ExplosionCombo4").size(), most);
  EXPECT_EQ(fx.pm->explodeCombo[4].get(), shown.front().get());
  ExpectNear(shown.front()->transform.position(), {99, 0, 0});
  EXPECT_EQ(Effects::LiveParticles(*shown.front()), 0u) << "cleared, to burst again at the new place";
  fx.Frame();
  EXPECT_GT(Effects::LiveParticles(*shown.front()), 0u);
  fx.pm->CallExplodeCombo(4, {98, 0, 0});
  EXPECT_EQ(fx.pm->explodeCombo[4].get(), shown[1].get()) << "then the next oldest";
}

// After the recipes are registered again (a content reload) every copy shown is built
// from the new ones: the kept copies are dropped.
TEST(Particles, CopiesKeptFromBeforeAReloadAreNotShownAgain) {
  Effects fx;
  fx.pm->CallShieldCombo(2, {0, 0, 0});
  const engine::Ref<SceneObject> before = fx.pm->shieldCombo[2];
  before->SetSwitchedOn(false);  // idle, as after its lifetime
  game::RegisterEffectTemplates(fx.scene.resources);
  fx.pm->CallShieldCombo(2, {0, 0, 0});
  EXPECT_NE(fx.pm->shieldCombo[2].get(), before.get());
  fx.Frame();
  EXPECT_FALSE(before) << "the old copy is destroyed";
}

TEST(Particles, ComboLevelOutsideTheSlotsIsRefusedWithAnError) {
  Effects fx;
  fx.scene.log.StartCapture();
  fx.pm->CallShieldCombo(5, {0, 0, 0});
  fx.pm->CallExplodeCombo(-1, {0, 0, 0});
  EXPECT_TRUE(fx.scene.log.Contains("combo level 5"));
  EXPECT_TRUE(fx.scene.log.Contains("combo level -1"));
  EXPECT_EQ(fx.pm->ParticleTemp->childCount(), 4u);
  // Level 0 fits the slots but has no template: no copy, nothing else happens.
  fx.pm->CallExplodeCombo(0, {0, 0, 0});
  EXPECT_FALSE(fx.pm->explodeCombo[0]);
}

// Named effects come in bursts from collisions: one starts a frame, in request order,
// each at a physics step, free-standing, and switches off when its lifetime is over, to
// be shown again by a later request.
TEST(Particles, NamedEffectsStartOnePerFrameInOrderAndGoAfterTheirLifetime) {
  Effects fx;
  const char* path = "Prefabs/Particles/Bullet_Break";
  fx.pm->InstantiateVfx("Bullet_Break", {1, 0, 0}, 2.0f);
  fx.pm->InstantiateVfx("Bullet_Break", {2, 0, 0}, 2.0f);
  fx.pm->InstantiateVfx("Bullet_Break", {3, 0, 0}, 2.0f);
  EXPECT_EQ(fx.pm->queueTasks.size(), 3u);
  EXPECT_TRUE(fx.CopiesOf(path).empty()) << "nothing is made inside the call";

  std::vector<engine::Ref<SceneObject>> made;
  for (int frame = 1; frame <= 3; ++frame) {
    // A 0.05 s frame holds two or three physics steps: a task started in one frame has
    // its copy by the end of the next frame's physics phase at the latest.
    fx.Frame();
    EXPECT_EQ(fx.pm->queueTasks.size(), static_cast<size_t>(3 - frame));
  }
  fx.Frame();
  const std::vector<SceneObject*> copies = fx.CopiesOf(path);
  ASSERT_EQ(copies.size(), 3u);
  // Creation order is request order: the scene keeps its roots in the order they came.
  for (size_t i = 0; i < 3; ++i) {
    ExpectNear(copies[i]->transform.position(), {static_cast<float>(i + 1), 0, 0});
    EXPECT_EQ(copies[i]->parent(), nullptr);
    const glm::quat r = copies[i]->transform.rotation();
    EXPECT_NEAR(r.w, 1.0f, 1e-6f);
    made.push_back(copies[i]->ref());
  }
  fx.Frames(34);  // 1.8 s after the first copy
  for (const auto& copy : made) EXPECT_TRUE(copy->switchedOn());
  fx.Frames(6);
  for (const auto& copy : made) EXPECT_FALSE(copy->switchedOn()) << "off 2 s after it was made";

  fx.pm->InstantiateVfx("Bullet_Break", {7, 0, 0}, 0.5f);
  fx.Frames(2);
  EXPECT_EQ(fx.CopiesOf(path).size(), 3u) << "an idle copy is shown again";
  EXPECT_TRUE(made[0]->switchedOn());
  ExpectNear(made[0]->transform.position(), {7, 0, 0});
  fx.Frames(10);
  EXPECT_FALSE(made[0]->switchedOn()) << "after the new request's own lifetime";
}

TEST(Particles, ABurstOfNamedEffectsIsSpreadOverTheFramesAtTheGamesFrameRate) {
  Effects fx;
  // Every 1/30 s frame holds a physics step, so a burst of five requests makes one copy a
  // frame, starting the frame after the first request started.
  for (int i = 0; i < 5; ++i) fx.pm->InstantiateVfx("Bullet_Break", {0, 0, 0}, 2.0f);
  std::vector<size_t> counts;
  for (int i = 0; i < 7; ++i) {
    fx.loop.Frame(1.0f / 30);
    counts.push_back(fx.CopiesOf("Prefabs/Particles/Bullet_Break").size());
  }
  EXPECT_THAT(counts, testing::ElementsAre(0u, 1u, 2u, 3u, 4u, 5u, 5u));
}

TEST(Particles, UnknownNamedEffectMakesNothingAndTheQueueGoesOn) {
  Effects fx;
  fx.pm->InstantiateVfx("NoSuchEffect", {0, 0, 0}, 1.0f);
  fx.pm->InstantiateVfx("Bullet_Break", {5, 0, 0}, 1.0f);
  fx.Frames(3);
  EXPECT_TRUE(fx.pm->queueTasks.empty());
  EXPECT_EQ(fx.CopiesOf("Prefabs/Particles/Bullet_Break").size(), 1u);
}

TEST(Particles, ExplosionRestartsAtTheNewPlaceAndTheFirstCallEndsIt) {
  Effects fx;
  SceneObject* explode = fx.pm->explode;
  fx.pm->PlayExplode({1, 0, 0});
  EXPECT_TRUE(explode->switchedOn());
  fx.Frames(10);  // 0.5 s
  auto* fire = explode->FindInTree<engine::ParticleSystem>();
  ASSERT_NE(fire, nullptr);
  fx.pm->PlayExplode({9, 0, 0});
  ExpectNear(explode->transform.position(), {9, 0, 0});
  EXPECT_TRUE(explode->switchedOn());
  EXPECT_EQ(fire->particleCount(), 0u) << "the running explosion was cleared to start over";
  fx.Frame();
  EXPECT_GT(fire->particleCount(), 0u);
  ExpectNear(fire->particles().front().position, {9, 0, 0});
  fx.Frames(3);  // 0.7 s after the first call
  EXPECT_TRUE(explode->switchedOn());
  fx.Frame();  // 0.75 s: the first call's switch-off
  EXPECT_FALSE(explode->switchedOn());
  fx.Frames(20);  // the second call's own switch-off finds it off already
  EXPECT_FALSE(explode->switchedOn());
}

TEST(Particles, EachExplosionPlaysTheExplosionSound) {
  TempSettings settings;
  BootedGame game(settings.path());
  ASSERT_TRUE(game.Boot());
  game::SoundManager* sound = game::SoundManager::Instance();
  engine::HeadlessMixer* mixer = game.scene.System<engine::AudioSystem>().headless();
  ASSERT_NE(mixer, nullptr);
  const auto& clip = sound->audioSFX.at(game::SoundManager::EXPLOSION);
  ASSERT_TRUE(clip);
  mixer->ClearEvents();
  ParticleManager::Instance()->PlayExplode({0, 0, 0});
  ParticleManager::Instance()->PlayExplode({0, 0, 0});
  ParticleManager::Instance()->PlayShieldBash({0, 0, 0});  // silent
  EXPECT_EQ(mixer->Count(engine::HeadlessMixer::Kind::OneShot, clip->name), 2u);
  size_t oneShots = 0;
  for (const auto& e : mixer->events()) oneShots += e.kind == engine::HeadlessMixer::Kind::OneShot;
  EXPECT_EQ(oneShots, 2u);
}

TEST(Particles, SharedEffectsShowForTheirSpanInRealTimeEvenWhilePaused) {
  const struct {
    const char* name;
    void (ParticleManager::*play)(glm::vec3);
    SceneObject* ParticleManager::*instance;
    int frames;  // of 0.05 s
  } cases[] = {{"explosion", &ParticleManager::PlayExplode, &ParticleManager::explode, 15},
               {"front muzzle", &ParticleManager::PlayBazookaHead, &ParticleManager::bazookaFront, 10},
               {"rear muzzle", &ParticleManager::PlayBazookaBack, &ParticleManager::bazookaBehind, 10},
               {"shield hit", &ParticleManager::PlayShieldBash, &ParticleManager::shieldHit, 10}};
  for (float timeScale : {1.0f, 0.0f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " at time scale " + std::to_string(timeScale));
      Effects fx;
      fx.scene.time.timeScale = timeScale;
      SceneObject* instance = fx.pm->*c.instance;
      (fx.pm->*c.play)({2, 3, 4});
      ExpectNear(instance->transform.position(), {2, 3, 4});
      fx.Frames(c.frames - 1);
      EXPECT_TRUE(instance->switchedOn());
      fx.Frame();
      EXPECT_FALSE(instance->switchedOn());
    }
  }
}

TEST(Particles, PlayingBeforeThePreloadIsAnErrorLineAndNoCrash) {
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  game::RegisterEffectTemplates(scene.resources);
  scene.CreateObject("SoundManager")->Add<game::SoundManager>();
  auto* pm = scene.CreateObject("ParticleManager")->Add<ParticleManager>();
  scene.log.StartCapture();
  pm->PlayExplode({0, 0, 0});
  pm->PlayShieldBash({0, 0, 0});
  loop.Frame(kFrame);
  EXPECT_TRUE(scene.log.Contains("before the preload"));
}

// The shared effects are made once and the others are kept once spent, so that playing
// them costs nothing: a busy stretch of explosions, muzzle flashes, shield hits, combo
// effects and shards allocates nothing once warmed up.
TEST(Particles, EffectsAllocateNothingFrameByFrame) {
  Effects fx;
  ParticleManager* pm = fx.pm;
  auto busyFrame = [&](int i) {
    const glm::vec3 at(static_cast<float>(i % 7), 1, static_cast<float>(i % 5));
    if (i % 3 == 0) pm->PlayExplode(at);
    if (i % 4 == 0) pm->PlayBazookaHead(at);
    if (i % 5 == 0) pm->PlayBazookaBack(at);
    pm->PlayShieldBash(at);
    if (i % 2 == 0) pm->CallShieldCombo(ParticleManager::ShieldComboLevel(i + 1), at);
    if (i % 6 == 0) {
      pm->CallExplodeCombo(ParticleManager::ExplodeComboLevel(i % 5), at);
      pm->PlayTextComboParticle(ParticleManager::ExplodeComboLevel(i % 5), at);
      pm->InstantiateVfx(ParticleManager::BREAK_EFFECT, at, ParticleManager::BREAK_LIFETIME);
    }
    fx.Frame();
  };
  // Twice: the second round starts with the first round's last copies still showing.
  for (int i = 0; i < 180; ++i) busyFrame(i % 90);
  const size_t before = bench_support::Allocations();
  bench_support::TraceAllocations(true);  // BENCH_TRACE_ALLOCATIONS=1 prints where they are made
  for (int i = 0; i < 90; ++i) busyFrame(i);
  bench_support::TraceAllocations(false);
  EXPECT_EQ(bench_support::Allocations() - before, 0u);
}

}  // namespace
