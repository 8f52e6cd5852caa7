/*
 * Runs prefab and scene JSON through the engine and checks the objects that result. Each test
 * writes its files below an assets root made by the fixture, loads them through Prefabs or
 * SceneManager, and looks at the live objects, handles and log lines that come out. Engine state
 * is process-wide, so the fixture sets it up and clears it around each test, and Engine::Step
 * stands for the passing of a frame. The later tests use the same fixture for saved preferences,
 * work posted from other threads, and the arithmetic of parented transforms.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefab.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine_fixture.h"

namespace engine {
namespace {

enum class Kind { A = 0, B = 1 };

// A plain struct rather than a component: its own VisitFields lets it be read from a nested JSON
// object, here the value of "tuning".
struct Tuning {
  int level = 1;
  std::vector<float> steps;
  void VisitFields(FieldVisitor& v) {
    v("level", level);
    v("steps", steps);
  }
};

// Has one field for each kind of value under test: number, enum, colour, nested struct, and
// handles to a transform, a component and a game object.
class Linker : public Component {
 public:
  int count = 0;
  Kind kind = Kind::A;
  Color tint;
  Tuning tuning;
  Handle<Transform> target;
  Handle<Linker> peer;
  Handle<GameObject> outside;
  // The strings given to the visitor are the JSON keys. A key in the file that is not visited
  // here, such as "speed" in a later test, is an error and not silently skipped.
  void VisitFields(FieldVisitor& v) override {
    v("count", count);
    v("kind", kind);
    v("tint", tint);
    v("tuning", tuning);
    v("target", target);
    v("peer", peer);
    v("outside", outside);
  }
};
ENGINE_COMPONENT(Linker);

class SceneData : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The assets folder lies inside the test's data folder, so dataDir() is asked after the base
    // class has set up.
    assets_ = dataDir() / "assets";
    std::filesystem::create_directories(assets_ / "scenes");
    AssetFiles::SetRoot(assets_);
  }
  void TearDown() override {
    // The asset root is static and would otherwise still point at this test's folder when the next
    // test begins.
    AssetFiles::SetRoot({});
    EngineTest::TearDown();
  }
  // Creates the parent folders first, because an ofstream does not create directories and would
  // fail without a word. The stream is a temporary, so the file is flushed and closed before the
  // caller loads it.
  void Write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((assets_ / rel).parent_path());
    std::ofstream(assets_ / rel) << text;
  }
  std::filesystem::path assets_;
};

// References run both ways: "a" names "b", which is defined further down, so ids can be resolved
// only once the whole tree is known. Both spellings are used, {"ref": "b"} and the bare string
// "a". The id "child" belongs to a game object, while the field that receives it is a Transform
// handle.
constexpr const char* kTree = R"({
  "name": "Root", "id": "root",
  "transform": {"position": [1, 2, 0]},
  "components": [{"type": "Linker", "id": "a", "count": 3, "kind": 1, "tint": "#FF000080",
                  "tuning": {"level": 7, "steps": [0.5, 1.5]},
                  "target": {"ref": "child"}, "peer": {"ref": "b"}}],
  "children": [{"name": "Child", "id": "child", "transform": {"position": [0, 1]},
                "components": [{"type": "Linker", "id": "b", "peer": "a"}]}]
})";

TEST_F(SceneData, PrefabFieldsAndReferencesLoad) {
  Write("Things/Tree.json", kTree);
  GameObject* prefab = Prefabs::Load("Things/Tree");
  ASSERT_NE(prefab, nullptr);
  EXPECT_FALSE(prefab->activeInHierarchy()) << "a prefab stays dormant";
  auto* a = prefab->GetComponent<Linker>();
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->awoken());
  EXPECT_EQ(a->count, 3);
  EXPECT_EQ(a->kind, Kind::B);
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence the
  // tolerance.
  EXPECT_NEAR(a->tint.a, 0.5f, 0.01f);
  EXPECT_EQ(a->tuning.level, 7);
  EXPECT_EQ(a->tuning.steps, (std::vector<float>{0.5f, 1.5f}));
  Transform* child = prefab->transform()->Find("Child");
  EXPECT_EQ(a->target.get(), child);
  EXPECT_EQ(a->peer.get(), child->gameObject()->GetComponent<Linker>());
  // Going from a to b and back must end at the same component, which proves the bare string form
  // resolved too.
  EXPECT_EQ(a->peer->peer.get(), a);
  EXPECT_EQ(Object::FindObjectOfType<Linker>(true), nullptr) << "prefab parts are not scene objects";
}

TEST_F(SceneData, InstantiateRemapsInsideReferencesAndKeepsOutsideOnes) {
  Write("Things/Tree.json", kTree);
  GameObject* prefab = Prefabs::Load("Things/Tree");
  GameObject* other = GameObject::Create("Other");
  // Set on the loaded prefab itself and pointing outside its tree. Cloning has no counterpart for
  // this object, so the handle must come through unchanged, while target and peer must move to the
  // clone's own parts.
  prefab->GetComponent<Linker>()->outside = other;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({10, 0, 0});

  GameObject* copy = Object::Instantiate(prefab, parent->transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Root(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  auto* a = copy->GetComponent<Linker>();
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->awoken());
  Transform* child = copy->transform()->Find("Child");
  EXPECT_EQ(a->target.get(), child) << "points at the clone's child, not the prefab's";
  EXPECT_EQ(a->peer.get(), child->gameObject()->GetComponent<Linker>());
  EXPECT_EQ(a->peer->peer.get(), a);
  EXPECT_EQ(a->outside.get(), other);
  EXPECT_EQ(a->tuning.steps.size(), 2u);
  // The root's position (1, 2, 0) is taken as local to the new parent at (10, 0, 0), which gives
  // (11, 2, 0).
  EXPECT_EQ(copy->transform()->position(), (Vector3{11, 2, 0}));

  // The source is now a live, parented object whose local position is (1, 2, 0). Copying just the
  // local value would put the parentless clone there instead of at (11, 2, 0).
  GameObject* second = Object::Instantiate(copy);
  EXPECT_EQ(second->transform()->position(), (Vector3{11, 2, 0})) << "without a parent the clone keeps the world placement";
  EXPECT_EQ(second->GetComponent<Linker>()->target.get(), second->transform()->Find("Child"));
}

TEST_F(SceneData, BadFilesAreClearErrorsNamingFileAndPath) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {R"({"name": "X", "components": [{"type": "Nope"}]})", "Bad.json: components[0]: unknown component type \"Nope\""},
      {R"({"name": "X", "components": [{"type": "Linker", "count": "many"}]})", "components[0] (Linker)/count: expected an integer"},
      {R"({"name": "X", "components": [{"type": "Linker", "speed": 1}]})", "unknown field \"speed\""},
      {R"({"name": "X", "components": [{"type": "Linker", "peer": {"ref": "ghost"}}]})", "no object with the id \"ghost\""},
      {R"({"name": "X", "children": [{"name": "Y", "colour": 1}]})", "children[0]: unknown key \"colour\""},
      {R"({"name": )", "not valid JSON"},
  };
  for (const auto& c : cases) {
    Write("Bad.json", c.text);
    // Every round rewrites the same path, so prefabs from before are dropped first. The live count
    // is taken after that, so that it measures this load alone.
    Prefabs::UnloadAll();
    LogCapture log;
    size_t before = Object::LiveCount();
    EXPECT_EQ(Prefabs::Load("Bad"), nullptr) << c.text;
    // The expected text is matched as a part of the message. The check for an empty log guards
    // back(), which is undefined on an empty vector.
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected)) << c.text << "\n got: " << (log.Lines().empty() ? "" : log.Lines().back().text);
    EXPECT_EQ(Object::LiveCount(), before) << "nothing half-built stays behind";
  }
  LogCapture log;
  EXPECT_EQ(Prefabs::Load("Missing/Thing"), nullptr);
  EXPECT_TRUE(log.Contains("no prefab at \"Missing/Thing\""));
  // A path that climbs out of the root and an absolute path both resolve to nothing.
  EXPECT_FALSE(AssetFiles::Resolve("../outside").has_value());
  EXPECT_FALSE(AssetFiles::Resolve("/etc/passwd").has_value());
}

class SceneCounter : public Component {
 public:
  // Static, so the count outlives the components it counts; a test has to zero it at the point
  // from which it wants to count.
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};
ENGINE_COMPONENT(SceneCounter);

TEST_F(SceneData, SceneLoadKeepsPersistentObjectsAndDestroysTheRest) {
  Write("scenes/First.json", R"({"objects": [{"name": "Doomed", "components": [{"type": "SceneCounter"}]},
                                             {"name": "Kept", "components": [{"type": "SceneCounter"}]}]})");
  Write("scenes/Second.json", R"({"objects": [{"name": "Fresh", "components": [{"type": "Linker", "count": 2}]}]})");
  SceneManager::RegisterScene("First", "scenes/First.json");
  SceneManager::RegisterScene("Second", "scenes/Second.json");
  // Listeners get the scene itself, so its name is copied out here and does not depend on the
  // scene still existing at the end.
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded.Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });

  SceneManager::LoadScene("First");
  ASSERT_NE(GameObject::Find("Kept"), nullptr);
  Object::DontDestroyOnLoad(GameObject::Find("Kept"));
  // Zeroed after the first load, so the count covers what the second load destroys.
  SceneCounter::destroyed = 0;

  Engine::Step(0.016f);
  SceneManager::LoadScene("Second");  // between frames: at once
  EXPECT_EQ(GameObject::Find("Doomed"), nullptr);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
  // Both Doomed and Kept carry a counter. Exactly 1 means Doomed was told and Kept was not; 2
  // would mean the kept object was lost as well.
  EXPECT_EQ(SceneCounter::destroyed, 1);
  ASSERT_NE(GameObject::Find("Fresh"), nullptr);
  EXPECT_EQ(GameObject::Find("Fresh")->GetComponent<Linker>()->count, 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(SceneData, LoadRequestedDuringAFrameRunsAtItsEnd) {
  // A scene can also be registered as a function that builds it in code, with no file behind it.
  SceneManager::RegisterScene("Built", [] { GameObject::Create("FromCode"); });
  struct Loader : Component {
    void Update() override {
      SceneManager::LoadScene("Built");
      // Checked straight after the request, still inside Update: the new scene must not exist yet,
      // since the component making the request belongs to the scene that is to be replaced.
      EXPECT_EQ(GameObject::Find("FromCode"), nullptr);
    }
  };
  GameObject::Create("loader")->AddComponent<Loader>();
  Engine::Step(0.016f);
  EXPECT_NE(GameObject::Find("FromCode"), nullptr);
  EXPECT_EQ(GameObject::Find("loader"), nullptr);
}

TEST_F(SceneData, PreferencesSurviveARestartAndACorruptFileIsSetAside) {
  Prefs::SetInt("FistOpen", 1);
  Prefs::SetFloat("volume", 0.25f);
  Prefs::SetString("name", "ä player");
  ASSERT_TRUE(Prefs::Save());
  // Reload makes the following reads come from the file, which stands in for a restart of the
  // program.
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("FistOpen"), 1);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_EQ(Prefs::GetString("name"), "ä player");
  EXPECT_EQ(Prefs::GetInt("volume", 7), 7) << "a value of another kind reads as the default";
  Prefs::DeleteKey("name");
  EXPECT_FALSE(Prefs::HasKey("name"));
  Engine::Pause(true);  // a pause writes the file
  // There was no Save after DeleteKey. Without the write made by the pause, this reload would
  // bring "name" back from the earlier file.
  Prefs::Reload();
  EXPECT_FALSE(Prefs::HasKey("name"));

  std::ofstream(dataDir() / "prefs.json") << "{ not json";
  Prefs::Reload();
  // The capture begins after Reload and still sees the error, so the file is parsed at the first
  // read after a reload and not by Reload itself.
  LogCapture log;
  EXPECT_EQ(Prefs::GetInt("FistOpen", -1), -1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "corrupt"));
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "prefs.json.corrupt.1"));
  // Once the bad file has been moved aside, saving and reading must work again under the normal
  // name.
  Prefs::SetInt("rate", 1);
  EXPECT_TRUE(Prefs::Save());
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetInt("rate"), 1);
}

TEST_F(SceneData, MainThreadQueueRunsPostsFromOtherThreadsAtFrameStart) {
  int ran = 0;
  std::thread t([&] {
    // The counter is a plain int and needs no lock, because the posted functions run on the thread
    // that calls Step, after the poster has been joined.
    for (int i = 0; i < 100; ++i) MainThread::Post([&] { ++ran; });
  });
  t.join();
  // Still zero after the join: Post queues the work and does not run it on the calling thread.
  EXPECT_EQ(ran, 0);
  Engine::Step(0.016f);
  EXPECT_EQ(ran, 100);
}

TEST_F(SceneData, TransformsKeepOrNotTheWorldPlacement) {
  auto* parent = GameObject::Create("p");
  parent->transform()->SetPosition({5, 5, 0});
  parent->transform()->SetLocalEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("c");
  child->transform()->SetPosition({6, 5, 0});
  // With true the world position stays and the local one is worked out. The child is (1, 0) away
  // from the parent; turning that back by 90 degrees gives (0, -1), and dividing by the scale of 2
  // gives (0, -0.5).
  child->transform()->SetParent(parent->transform(), true);
  Vector3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 6, 1e-4);
  EXPECT_NEAR(p.y, 5, 1e-4);
  Vector3 local = child->transform()->localPosition();
  EXPECT_NEAR(local.x, 0, 1e-4);
  EXPECT_NEAR(local.y, -0.5f, 1e-4);
  auto* other = GameObject::Create("o");
  other->transform()->SetLocalPosition({1, 0, 0});
  // With false the local position stays and the world one changes. (1, 0) scaled by 2 is (2, 0),
  // turned by 90 degrees is (0, 2), and added to (5, 5) is (5, 7).
  other->transform()->SetParent(parent->transform(), false);
  p = other->transform()->position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 7, 1e-4);
  EXPECT_EQ(other->transform()->GetSiblingIndex(), 1);
  other->transform()->SetAsFirstSibling();
  EXPECT_EQ(parent->transform()->GetChild(0), other->transform());
  EXPECT_EQ(parent->transform()->Find("c"), child->transform());
}

}  // namespace
}  // namespace engine
