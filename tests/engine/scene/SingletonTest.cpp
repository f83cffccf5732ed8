/*
 * Checks what Instance() gives when the scene holds none, one or two components of the type, and
 * after one has been destroyed. Instance() takes no scene, so each test first creates the Scene
 * that it is to work on. The survivesSceneChange flag tells the cases apart: it is set on an
 * object made on demand and on the first of two, but not on a single placed one.
 */
#include <gtest/gtest.h>

#include "engine/scene/SingletonComponent.h"

using namespace engine;

namespace {

// Each class passes itself as the template argument, so the two types keep separate state.
class Manager : public SingletonComponent<Manager> {};
class OtherManager : public SingletonComponent<OtherManager> {};

TEST(Singleton, NoneInTheSceneCreatesOneOnANamedObjectThatSurvives) {
  Scene scene;
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object().name, "(SINGLETON) Manager");
  EXPECT_TRUE(m->object().survivesSceneChange);
  EXPECT_EQ(Manager::Instance(), m);
  std::vector<Manager*> all;
  scene.FindComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

TEST(Singleton, OneInTheSceneIsReturnedWithoutBeingMarked) {
  Scene scene;
  Manager* placed = scene.CreateObject("managers")->Add<Manager>();
  EXPECT_EQ(Manager::Instance(), placed);
  EXPECT_FALSE(placed->object().survivesSceneChange);
}

TEST(Singleton, TwoInTheSceneReturnTheFirstFoundMarkedAndNeverTheOther) {
  Scene scene;
  Manager* first = scene.CreateObject("a")->Add<Manager>();
  Manager* second = scene.CreateObject("b")->Add<Manager>();
  EXPECT_EQ(Manager::Instance(), first);
  EXPECT_TRUE(first->object().survivesSceneChange);
  EXPECT_FALSE(second->object().survivesSceneChange);
  EXPECT_EQ(Manager::Instance(), first);
}

TEST(Singleton, AfterAnyComponentOfTheTypeIsDestroyedInstanceGivesNothing) {
  Scene scene;
  Manager* kept = scene.CreateObject("a")->Add<Manager>();
  SceneObject* extra = scene.CreateObject("b");
  extra->Add<Manager>();
  EXPECT_EQ(Manager::Instance(), kept);
  // Destroying any component of the type ends it for this scene, even though the one handed out is
  // still there.
  scene.DestroyAtOnce(extra);  // not the one handed out
  EXPECT_EQ(Manager::Instance(), nullptr);
  scene.CreateObject("c")->Add<Manager>();
  EXPECT_EQ(Manager::Instance(), nullptr) << "also when a new one is added later";
  EXPECT_NE(OtherManager::Instance(), nullptr) << "other types are unaffected";
}

TEST(Singleton, StateBelongsToTheScene) {
  {
    Scene first;
    // Instance() creates the manager here, and destroying its object at once marks the type as
    // gone in this scene.
    first.DestroyAtOnce(&Manager::Instance()->object());
    EXPECT_EQ(Manager::Instance(), nullptr);
  }
  Scene second;
  EXPECT_NE(Manager::Instance(), nullptr) << "a new scene starts clean";
}

}  // namespace
