// The parts a template hands its components are checked once, when the scene is built:
// taking a required one away from any template is an error naming both, and so is a pool whose template is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SingletonComponent.h"
#include "game/actors/Desolve.h"
#include "game/core/TemplateParts.h"
#include "game/world/ResourceManager.h"
#include "tests/game/support/BootedGame.h"

namespace {

// One required part: the template it is on, and its place among that copy's parts.
struct PartCase {
  engine::ObjectTemplate original;
  size_t index;
  std::string line;  // what the check must say once the part is gone
};

// The parts of every component of `root` that lists them, in the order the check walks.
std::vector<PartCase> PartsOf(const engine::ObjectTemplate& original, engine::SceneObject& root) {
  std::vector<PartCase> cases;
  game::ForEachRequiredPart(root, [&](game::TemplateParts& owner, const game::PartList::Part& part) {
    cases.push_back({original, cases.size(),
                     original.path + ": " + engine::ReadableTypeName(typeid(owner)) + " has no " + part.name});
  });
  return cases;
}

// Builds the template, then takes its n-th required part away.
void BuildWithout(const engine::ObjectTemplate& original, size_t n, engine::SceneObject& root) {
  original.build(root);
  size_t seen = 0;
  game::ForEachRequiredPart(root, [&](game::TemplateParts&, const game::PartList::Part& part) {
    if (seen++ == n) part.remove();
  });
}

TEST(TemplateParts, EachRequiredPartTakenAwayIsAnErrorNamingTheTemplateAndThePart) {
  testing_support::BootedGame game;  // its build checks too: an incomplete template stops it
  engine::Scene& scene = game.scene;
  EXPECT_TRUE(game::CheckTemplateParts(scene, game::ResourceManager::PooledTemplates()).empty());
  EXPECT_EQ(game::CheckTemplateParts(scene, {"Prefabs/Bullet/Bullet8"}),
            std::vector<std::string>{"Prefabs/Bullet/Bullet8: no such template"});

  engine::SceneObject* holder = scene.CreateObject("Holder");
  holder->SetSwitchedOn(false);
  std::vector<PartCase> cases;
  scene.resources.ForEachTemplate([&](const engine::ObjectTemplate& t) {
    for (PartCase& c : PartsOf(t, *scene.resources.BuildObject(&t, holder))) cases.push_back(std::move(c));
  });
  scene.DestroyAtOnce(holder);
  // The character's barrier is among them; so is every part of a robot.
  bool barrier = false, robotTarget = false;
  for (const PartCase& c : cases) {
    barrier |= c.line == "Prefabs/Player/Player: Player has no barrier";
    robotTarget |= c.line == "Prefabs/Enemy/Boss_2: Enemy has no target";
  }
  EXPECT_TRUE(barrier && robotTarget) << cases.size() << " parts found";

  for (const PartCase& c : cases) {
    const engine::ObjectTemplate original = c.original;
    scene.resources.Register(
        original.path, [original, n = c.index](engine::SceneObject& root) { BuildWithout(original, n, root); },
        original.active);
    EXPECT_EQ(game::CheckTemplateParts(scene), std::vector<std::string>{c.line});
    scene.resources.Register(original.path, original.build, original.active);
  }
  EXPECT_TRUE(game::CheckTemplateParts(scene).empty());
}

// What the scene builds in code (the consent question, the ad views) is checked by name:
// each part taken away in turn adds its line.
TEST(TemplateParts, ObjectsBuiltInCodeAreCheckedByTheirName) {
  testing_support::BootedGame game;
  engine::Scene& scene = game.scene;
  std::vector<std::function<void()>> removals;
  std::vector<std::string> lines;
  for (const auto& root : scene.roots())
    game::ForEachRequiredPart(*root, [&](game::TemplateParts& owner, const game::PartList::Part& part) {
      removals.push_back(part.remove);
      lines.push_back(root->name + ": " + engine::ReadableTypeName(typeid(owner)) + " has no " + part.name);
    });
  ASSERT_NE(std::find(lines.begin(), lines.end(), "Overlay: UIConsent has no confirm"), lines.end());
  for (size_t n = 0; n < removals.size(); ++n) {
    removals[n]();
    EXPECT_EQ(game::CheckTemplateParts(scene), std::vector<std::string>(lines.begin(), lines.begin() + n + 1));
  }
}

// The scene stops at its build, with the line, rather than skip the part in play.
TEST(TemplatePartsDeathTest, AnIncompleteTemplateStopsTheBuild) {
  EXPECT_DEATH(
      {
        testing_support::BootedGame game("", 1, false, [](engine::Scene& scene) {
          scene.resources.Register("Test/Robot", [](engine::SceneObject& root) { root.Add<game::Desolve>(); });
        });
      },
      "template Test/Robot: Desolve has no particleDead");
}

}  // namespace
