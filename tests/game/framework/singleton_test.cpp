/*
 * Checks who survives when a singleton component is missing, duplicated, destroyed or carried
 * through a scene load, for the three base classes. Existing only looks, while Instance of the
 * lazy kinds creates an object on demand. The first component added is the registered one, and a
 * later duplicate is removed by the next engine step, so those tests step once before they look.
 */
#include "game/framework/singleton.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Object;

class LazyThing : public LazySingleton<LazyThing> {};
// Counts its InitInstance calls, so a test can see that only the registered component is
// initialised.
class PlacedThing : public Singleton<PlacedThing> {
 public:
  int inits = 0;

 protected:
  void InitInstance() override { ++inits; }
};
class KeptThing : public PersistentLazySingleton<KeptThing> {};

int CountObjectsNamed(const std::string& name) {
  int n = 0;
  // Skips empty slots and objects already marked for destruction, so the count covers only live
  // ones.
  for (GameObject* go : engine::World::objects()) n += go && !go->destroying() && go->name() == name ? 1 : 0;
  return n;
}

class SingletonTest : public engine::testing::EngineTest {};

TEST_F(SingletonTest, LazyInstanceIsMadeOnceOnAnObjectNamedAfterTheType) {
  // Existing must not create anything, which the count of 0 below confirms.
  EXPECT_EQ(LazyThing::Existing(), nullptr);
  EXPECT_EQ(CountObjectsNamed("LazyThing"), 0);
  LazyThing* first = LazyThing::Instance();
  LazyThing* second = LazyThing::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(LazyThing::Existing(), first);
  EXPECT_EQ(CountObjectsNamed("LazyThing"), 1);
}

TEST_F(SingletonTest, LazyInstanceIsMadeAgainAfterTheRegisteredOneIsDestroyed) {
  LazyThing* first = LazyThing::Instance();
  ASSERT_NE(first, nullptr);
  Object::DestroyImmediate(first->gameObject());
  // Destroying the object also clears the registration, so Existing gives null and the next
  // Instance builds a new object.
  EXPECT_EQ(LazyThing::Existing(), nullptr);
  LazyThing* second = LazyThing::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(CountObjectsNamed("LazyThing"), 1);
}

TEST_F(SingletonTest, LazyDuplicateLosesOnlyItsComponent) {
  GameObject* placed = GameObject::Create("Placed");
  LazyThing* registered = placed->AddComponent<LazyThing>();
  GameObject* other = GameObject::Create("Other");
  other->AddComponent<LazyThing>();
  engine::Engine::Step(0.016f);
  EXPECT_EQ(LazyThing::Instance(), registered);
  // Only the extra component goes. Its object stays, since it may carry other components.
  ASSERT_NE(Object::Find(other->id()), nullptr);
  EXPECT_EQ(other->GetComponent<LazyThing>(), nullptr);
}

TEST_F(SingletonTest, LazyInstanceDoesNotSurviveASceneLoad) {
  engine::SceneManager::RegisterScene("Next", [] {});
  LazyThing::Instance();
  engine::SceneManager::LoadScene("Next");
  // No step is needed after LoadScene: the object and its registration are gone when the call
  // returns.
  EXPECT_EQ(LazyThing::Existing(), nullptr);
  EXPECT_EQ(CountObjectsNamed("LazyThing"), 0);
}

TEST_F(SingletonTest, SingletonDuplicateLosesItsWholeObjectAndInitRunsOnce) {
  EXPECT_EQ(PlacedThing::Instance(), nullptr);
  GameObject* placed = GameObject::Create("Placed");
  PlacedThing* registered = placed->AddComponent<PlacedThing>();
  GameObject* other = GameObject::Create("Other");
  // The id is saved now because the object is destroyed in the step below, and a lookup by id
  // still works after that.
  engine::ObjectId otherId = other->id();
  PlacedThing* duplicate = other->AddComponent<PlacedThing>();
  EXPECT_EQ(registered->inits, 1);
  // A duplicate is recognised as it is added, so its InitInstance does not run even before it is
  // removed.
  EXPECT_EQ(duplicate->inits, 0);
  engine::Engine::Step(0.016f);
  EXPECT_EQ(Object::Find(otherId), nullptr);
  EXPECT_EQ(PlacedThing::Instance(), registered);
  Object::DestroyImmediate(placed);
  // This kind does not create itself: with the placed object gone, Instance stays null.
  EXPECT_EQ(PlacedThing::Instance(), nullptr);
}

// The latch is process-wide, so this one test walks the whole life of the persistent kind.
TEST_F(SingletonTest, PersistentInstanceSurvivesLoadsAndIsNeverMadeAgainOnceDestroyed) {
  engine::SceneManager::RegisterScene("Next", [] {});
  KeptThing* kept = KeptThing::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(KeptThing::Instance(), kept);
  engine::SceneManager::LoadScene("Next");
  // The very same component is still registered after the load, where the lazy kind loses its own.
  EXPECT_EQ(KeptThing::Existing(), kept);

  Object::DestroyImmediate(kept->gameObject());
  engine::LogCapture log;
  // Destruction sets the latch. From then on Instance logs a warning and returns null, so nothing
  // is created while the game shuts down.
  EXPECT_EQ(KeptThing::Instance(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[Singleton] Singleton was already destroyed by quiting game. Returning null"));
  EXPECT_EQ(CountObjectsNamed("KeptThing"), 0);

  GameObject* late = GameObject::Create("Late");
  // The latch also holds for a component added by hand: the next step removes it and it is never
  // registered.
  late->AddComponent<KeptThing>();
  engine::Engine::Step(0.016f);
  EXPECT_EQ(late->GetComponent<KeptThing>(), nullptr);
  EXPECT_EQ(KeptThing::Existing(), nullptr);
}

}  // namespace
