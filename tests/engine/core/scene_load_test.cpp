// Scene loads started from awkward places, objects made while a scene is built or torn down, and
// Engine::Reset leaving nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

// The shared record of callbacks, as "name.Event" strings. It is global so that entries outlive
// the objects that wrote them, and it keeps growing within a test unless the test clears it.
std::vector<std::string> g_seen;

class Watcher : public Component {
 public:
  // Hooks are assigned after AddComponent has returned, so awake is of use only where Awake is put
  // off, as it is while a scene is being built.
  std::function<void(Watcher*)> awake, destroyed;
  void Awake() override {
    g_seen.push_back(name() + ".Awake");
    if (awake) awake(this);
  }
  void OnDisable() override { g_seen.push_back(name() + ".OnDisable"); }
  void Update() override { g_seen.push_back(name() + ".Update"); }
  void OnDestroy() override {
    g_seen.push_back(name() + ".OnDestroy");
    // Calls a copy of the hook, so the function stays alive even if it brings about the
    // destruction of the component that holds it.
    if (auto f = destroyed) f(this);
  }
};
ENGINE_COMPONENT(Watcher);

class SceneLoads : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_seen.clear();
    // The baseline for leak checks, taken before any test object exists; tests compare against it
    // after Engine::Reset.
    startCount_ = Object::LiveCount();
    SceneManager::RegisterScene("A", [] { GameObject::Create("inA"); });
    SceneManager::RegisterScene("B", [] { GameObject::Create("inB"); });
  }
  // Counts exact matches. An event that did not happen gives 0, so comparing Awake with OnDestroy
  // also holds for an object that never woke.
  static size_t Seen(const std::string& what) { return static_cast<size_t>(std::count(g_seen.begin(), g_seen.end(), what)); }
  size_t startCount_ = 0;
};

TEST_F(SceneLoads, LoadFromInsideSceneLoadedRunsAfterTheCurrentLoad) {
  for (bool inFrame : {false, true}) {
    SCOPED_TRACE(inFrame ? "inside a frame" : "between frames");
    Engine::Reset();
    SceneManager::RegisterScene("A", [] { GameObject::Create("inA"); });
    SceneManager::RegisterScene("B", [] { GameObject::Create("inB"); });
    std::vector<std::string> first, second;
    SceneManager::sceneLoaded.Add([&](Scene* s, LoadSceneMode) {
      first.push_back(s->name());
      // Asks for B while the listeners are still being told about A. If B were loaded on the spot,
      // the second listener would hear B before A, or be handed a scene that is already gone.
      if (s->name() == "A") SceneManager::LoadScene("B");
    });
    SceneManager::sceneLoaded.Add([&](Scene* s, LoadSceneMode) { second.push_back(s->name()); });
    if (inFrame) {
      struct Loader : Component {
        bool done = false;
        void Update() override {
          // The exchange makes the request a one-time thing, however many updates the loader gets
          // to see.
          if (!std::exchange(done, true)) SceneManager::LoadScene("A");
        }
      };
      GameObject::Create("loader")->AddComponent<Loader>();
      Engine::StepFrames(3);
    } else {
      SceneManager::LoadScene("A");
    }
    EXPECT_EQ(first, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(second, (std::vector<std::string>{"A", "B"})) << "every listener hears each load with a live scene";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_EQ(GameObject::Find("inA"), nullptr);
    EXPECT_NE(GameObject::Find("inB"), nullptr);
  }
}

TEST_F(SceneLoads, LoadFromInsideTheSceneBuildRunsAfterIt) {
  SceneManager::RegisterScene("Hop", [] {
    GameObject::Create("inHop")->AddComponent<Watcher>();
    // The request comes in the middle of the build. Hop is still finished and announced, with the
    // object created on the next line, and only then replaced by B.
    SceneManager::LoadScene("B");
    GameObject::Create("alsoInHop");
  });
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded.Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
  SceneManager::LoadScene("Hop");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Hop", "B"}));
  EXPECT_EQ(GameObject::Find("inHop"), nullptr);
  EXPECT_EQ(GameObject::Find("alsoInHop"), nullptr);
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  // Compares the two counts instead of expecting 1, so the test leaves open whether inHop wakes
  // before B takes over. What it demands is that each Awake has its OnDestroy.
  EXPECT_EQ(Seen("inHop.Awake"), Seen("inHop.OnDestroy"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

// The old scene's objects destroy each other, or make new objects, while the scene is unloaded.
TEST_F(SceneLoads, TeardownCallbacksDuringAnUnload) {
  SceneManager::RegisterScene("Busy", [] {
    auto* first = GameObject::Create("first")->AddComponent<Watcher>();
    GameObject::Create("second")->AddComponent<Watcher>();
    GameObject::Create("third")->AddComponent<Watcher>();
    // Changes the set of objects while the unload is working through it: one that is still waiting
    // its turn is removed, and a new one appears. The unload must not visit "second" again, nor
    // leave "spawned" behind in the new scene.
    first->destroyed = [](Watcher*) {
      Object::DestroyImmediate(GameObject::Find("second"));
      GameObject::Create("spawned")->AddComponent<Watcher>();
    };
  });
  SceneManager::LoadScene("Busy");
  // One frame passes first, so the unload meets objects that have been running.
  Engine::Step(0.016f);
  SceneManager::LoadScene("B");
  for (const char* who : {"first", "second", "third"}) EXPECT_EQ(Seen(std::string(who) + ".OnDestroy"), 1u) << who;
  EXPECT_EQ(GameObject::Find("spawned"), nullptr) << "an object made while the old scene goes away goes with it";
  EXPECT_EQ(Seen("spawned.Awake"), Seen("spawned.OnDestroy"));
  EXPECT_NE(GameObject::Find("inB"), nullptr);
  Engine::Reset();
  EXPECT_EQ(Object::LiveCount(), startCount_);
}

// Objects that existed before a scene build and are changed by it get their callbacks; objects of
// the new scene see each other from Awake.
TEST_F(SceneLoads, TheSceneBuildTouchesObjectsThatExistAlready) {
  GameObject* manager = GameObject::Create("manager");
  Object::DontDestroyOnLoad(manager);
  GameObject* lamp = GameObject::Create("lamp");
  Object::DontDestroyOnLoad(lamp);
  lamp->AddComponent<Watcher>();
  bool foundLater = false;
  SceneManager::RegisterScene("Touch", [&] {
    manager->AddComponent<Watcher>();
    lamp->SetActive(false);
    auto* early = GameObject::Create("early")->AddComponent<Watcher>();
    // "late" is created after this component is added. If Awake ran inside AddComponent, the
    // search would find nothing, so the flag turns true only when waking waits for the whole
    // scene.
    early->awake = [&](Watcher*) { foundLater = GameObject::Find("late") != nullptr; };
    GameObject::Create("late")->AddComponent<Watcher>();
  });
  // Drops what lamp recorded before the load, so the counts below belong to the build.
  g_seen.clear();
  SceneManager::LoadScene("Touch");
  EXPECT_EQ(Seen("manager.Awake"), 1u) << "a component added to a kept object during the build wakes";
  EXPECT_EQ(Seen("lamp.OnDisable"), 1u) << "a kept object switched off during the build is told";
  EXPECT_TRUE(foundLater) << "Awake sees the other objects of the scene";
  g_seen.clear();
  Engine::Step(0.016f);
  EXPECT_EQ(Seen("lamp.Update"), 0u);
  EXPECT_EQ(Seen("manager.Update"), 1u);
}

TEST_F(SceneLoads, KeptObjectsTakeTheirWholeSubtreeAlong) {
  SceneManager::LoadScene("A");
  GameObject* kept = GameObject::Create("kept");
  Object::DontDestroyOnLoad(kept);
  GameObject* box = GameObject::Create("box");
  GameObject* inner = GameObject::Create("inner", box->transform());
  // box and inner were made in the ordinary scene and not marked themselves. Hanging box under a
  // kept object has to move both, or the next load would destroy part of a kept tree.
  box->transform()->SetParent(kept->transform());
  EXPECT_EQ(inner->scene(), SceneManager::DontDestroyOnLoadScene());
  SceneManager::LoadScene("B");
  EXPECT_NE(GameObject::Find("inner"), nullptr);
  // The one root is inB; kept and everything under it belong to the other scene and are not listed
  // here.
  EXPECT_EQ(SceneManager::GetActiveScene()->GetRootGameObjects().size(), 1u);
}

TEST_F(SceneLoads, ResetLeavesNothingBehind) {
  SceneManager::RegisterScene("Full", [] {
    auto* w = GameObject::Create("spawner")->AddComponent<Watcher>();
    // Runs while objects are being destroyed and makes three kinds of leftover: a new root object,
    // one already queued for destruction, and a child of the object that is going away. A single
    // pass over a list taken beforehand would miss them.
    w->destroyed = [](Watcher* self) {
      GameObject::Create("orphan")->AddComponent<Watcher>();
      Object::Destroy(GameObject::Create("deferred"));
      GameObject::Create("late-child", self->transform());
    };
    GameObject* kept = GameObject::Create("kept");
    Object::DontDestroyOnLoad(kept);
    GameObject::Create("kept-child", kept->transform())->AddComponent<Watcher>();
    // A destroy with a delay, so that Reset also has to deal with an entry that waits on a timer.
    Object::Destroy(GameObject::Create("timed"), 10.0f);
  });
  // Every round is held to the same baseline, so even one object left per round would show.
  for (int round = 0; round < 3; ++round) {
    SceneManager::LoadScene("Full");
    Engine::StepFrames(2);
    Object::Instantiate(GameObject::Find("spawner"));
    Engine::Reset();
    EXPECT_EQ(Object::LiveCount(), startCount_) << "round " << round;
  }
}

}  // namespace
}  // namespace engine
