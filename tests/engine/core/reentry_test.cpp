// Callbacks that destroy, deactivate, reparent or add things while the engine is in the middle of
// waking, disabling or tearing down objects. Run under the address sanitizer to see the faults.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

// A component whose callbacks can be given an action.
class Actor : public Component {
 public:
  std::string label = "?";
  std::map<std::string, std::function<void(Actor*)>> on;
  void Awake() override { Run("Awake"); }
  void OnEnable() override { Run("OnEnable"); }
  void Start() override { Run("Start"); }
  void Update() override { Run("Update"); }
  void OnDisable() override { Run("OnDisable"); }
  void OnDestroy() override { Run("OnDestroy"); }
  void OnApplicationQuit() override { Run("Quit"); }

 private:
  void Run(const std::string& what) {
    g_calls.push_back(label + "." + what);
    auto it = on.find(what);
    if (it == on.end()) return;
    auto action = it->second;  // the action may destroy this component
    action(this);
  }
};

// Actions set before AddComponent wakes the component: the next Actor made takes them.
std::string g_nextLabel;
std::map<std::string, std::function<void(Actor*)>> g_nextActions;
class Armed : public Actor {
 public:
  Armed() {
    label = g_nextLabel;
    on = std::exchange(g_nextActions, {});
  }
};

class Reentry : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
    startCount_ = Object::LiveCount();
  }
  static Actor* Add(GameObject* go, const std::string& label, std::map<std::string, std::function<void(Actor*)>> actions = {}) {
    g_nextLabel = label;
    g_nextActions = std::move(actions);
    return go->AddComponent<Armed>();
  }
  static size_t Count(const std::string& call) { return static_cast<size_t>(std::count(g_calls.begin(), g_calls.end(), call)); }
  size_t startCount_ = 0;
};

// Inside waking (Awake, OnEnable) and disabling (OnDisable on deactivation) an object, a callback
// destroys something at once. The other parts must still get their callbacks, nothing dangles.
TEST_F(Reentry, DestroyImmediateWhileAnObjectWakesOrSleeps) {
  struct Case {
    const char* name;
    const char* callback;
    bool viaDeactivation;  // else via activation
    std::function<void(Actor*, GameObject* parent, GameObject* sibling)> act;
    bool siblingSurvives;
  } cases[] = {
      {"own object in Awake", "Awake", false, [](Actor* a, GameObject*, GameObject*) { Object::DestroyImmediate(a->gameObject()); }, true},
      {"own object in OnEnable", "OnEnable", false, [](Actor* a, GameObject*, GameObject*) { Object::DestroyImmediate(a->gameObject()); }, true},
      {"itself in Awake", "Awake", false, [](Actor* a, GameObject*, GameObject*) { Object::DestroyImmediate(a); }, true},
      {"next sibling object in Awake", "Awake", false, [](Actor*, GameObject*, GameObject* s) { Object::DestroyImmediate(s); }, false},
      {"parent in OnEnable", "OnEnable", false, [](Actor*, GameObject* p, GameObject*) { Object::DestroyImmediate(p); }, false},
      {"own object in OnDisable", "OnDisable", true, [](Actor* a, GameObject*, GameObject*) { Object::DestroyImmediate(a->gameObject()); }, true},
      {"itself in OnDisable", "OnDisable", true, [](Actor* a, GameObject*, GameObject*) { Object::DestroyImmediate(a); }, true},
      {"next sibling object in OnDisable", "OnDisable", true, [](Actor*, GameObject*, GameObject* s) { Object::DestroyImmediate(s); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_calls.clear();
    GameObject* parent = GameObject::Create("parent");
    if (!c.viaDeactivation) parent->SetActive(false);
    GameObject* first = GameObject::Create("first", parent->transform());
    GameObject* sibling = GameObject::Create("sibling", parent->transform());
    Handle<GameObject> hp = parent, hs = sibling;
    auto fire = c.act;
    Add(first, "bomb", {{c.callback, [&, fire](Actor* a) {
                           if (a->label != "bomb") return;
                           a->label = "spent";
                           fire(a, parent, sibling);
                         }}});
    Add(first, "after");
    Add(sibling, "sib");
    if (c.viaDeactivation) {
      parent->SetActive(false);
    } else {
      parent->SetActive(true);
    }
    if (!c.siblingSurvives) {
      EXPECT_FALSE(hs);
    } else if (c.viaDeactivation) {
      EXPECT_GT(Count("after.OnDisable") + Count("after.OnDestroy"), 0u) << "the component after the bomb is told";
      EXPECT_EQ(Count("sib.OnDisable"), 1u);
    } else {
      EXPECT_EQ(Count("sib.Awake"), 1u);
      EXPECT_EQ(Count("sib.OnEnable"), 1u);
      if (std::string(c.name) == "itself in Awake") {
        EXPECT_EQ(Count("after.Awake"), 1u) << "the component after one that destroyed itself still wakes";
      }
    }
    if (hp) Object::DestroyImmediate(hp.get());
    EXPECT_EQ(Object::LiveCount(), startCount_);
  }
}

// While an object tree is torn down, its callbacks destroy (at once) other parts of the tree or its
// parent. Each part gets OnDisable and OnDestroy exactly once and everything is freed.
TEST_F(Reentry, DestroyImmediateFromTeardownCallbacks) {
  struct Case {
    const char* name;
    const char* callback;
    std::function<void(Actor*, GameObject* root, GameObject* sibling)> act;
  } cases[] = {
      {"parent from OnDestroy", "OnDestroy", [](Actor*, GameObject* r, GameObject*) { Object::DestroyImmediate(r); }},
      {"parent from OnDisable", "OnDisable", [](Actor*, GameObject* r, GameObject*) { Object::DestroyImmediate(r); }},
      {"sibling object from OnDestroy", "OnDestroy", [](Actor*, GameObject*, GameObject* s) { Object::DestroyImmediate(s); }},
      {"sibling component from OnDisable", "OnDisable", [](Actor* a, GameObject*, GameObject*) {
         for (auto* other : a->gameObject()->GetComponents<Actor>()) {
           if (other != a) Object::DestroyImmediate(other);
         }
       }},
      {"own child from OnDestroy", "OnDestroy", [](Actor* a, GameObject*, GameObject*) {
         if (a->transform()->childCount() > 0) Object::DestroyImmediate(a->transform()->GetChild(0)->gameObject());
       }},
  };
  for (bool deferred : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (deferred ? " (Destroy)" : " (DestroyImmediate)"));
      g_calls.clear();
      GameObject* root = GameObject::Create("root");
      GameObject* victim = GameObject::Create("victim", root->transform());
      GameObject* sibling = GameObject::Create("sibling", root->transform());
      GameObject* grandchild = GameObject::Create("grandchild", victim->transform());
      auto fire = c.act;
      Add(victim, "bomb", {{c.callback, [&, fire](Actor* a) {
                              if (a->label != "bomb") return;
                              a->label = "spent";
                              fire(a, root, sibling);
                            }}});
      Add(victim, "v2");
      Add(sibling, "sib");
      Add(grandchild, "gc");
      Add(root, "root");
      if (deferred) {
        Object::Destroy(victim);
        Engine::Step(0.016f);
      } else {
        Object::DestroyImmediate(victim);
      }
      for (const char* who : {"v2", "gc"}) {
        EXPECT_EQ(Count(std::string(who) + ".OnDisable"), 1u) << who;
        EXPECT_EQ(Count(std::string(who) + ".OnDestroy"), 1u) << who;
      }
      EXPECT_EQ(Count("spent.OnDestroy") + Count("bomb.OnDestroy"), 1u);
      EXPECT_LE(Count("root.OnDestroy"), 1u);
      EXPECT_LE(Count("sib.OnDestroy"), 1u);
      Handle<GameObject> hr = GameObject::Find("root");
      if (hr) Object::DestroyImmediate(hr.get());
      EXPECT_EQ(Object::LiveCount(), startCount_);
    }
  }
}

// A callback of a dying object hands one of its children to a live object, or makes a new child
// under itself. The child goes with the dying tree; nothing keeps a pointer to freed parts.
TEST_F(Reentry, ReparentingWhileATreeIsTornDown) {
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* dying = GameObject::Create("dying");
  GameObject* child = GameObject::Create("child", dying->transform());
  Handle<GameObject> hc = child, late;
  Add(dying, "d", {{"OnDestroy", [&](Actor* a) {
                      child->transform()->SetParent(keeper->transform());
                      late = GameObject::Create("late", a->transform());
                      Add(late.get(), "late");
                    }}});
  Object::DestroyImmediate(dying);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(late);
  EXPECT_EQ(keeper->transform()->childCount(), 0);
  EXPECT_EQ(Count("late.OnDestroy"), Count("late.Awake"));
  Object::DestroyImmediate(keeper);
  EXPECT_EQ(Object::LiveCount(), startCount_);
}

TEST_F(Reentry, AddComponentWhileTheObjectIsTornDown) {
  GameObject* go = GameObject::Create("go");
  Add(go, "a", {{"OnDisable", [](Actor* a) { Add(a->gameObject(), "latecomer"); }},
                {"OnDestroy", [](Actor* a) { Add(a->gameObject(), "last"); }}});
  Object::Destroy(go);
  Engine::Step(0.016f);
  EXPECT_EQ(Count("latecomer.Awake"), 0u) << "a dying object wakes nothing new";
  EXPECT_EQ(Count("last.Awake"), 0u);
  EXPECT_EQ(Object::LiveCount(), startCount_);
}

// Quit (or Reset) asked for from inside a frame tears everything down while the frame loop walks
// its component lists; the rest of the frame must not touch freed components.
TEST_F(Reentry, QuitFromInsideAFrame) {
  for (const char* phase : {"Update", "Start"}) {
    SCOPED_TRACE(phase);
    Engine::Reset();
    g_calls.clear();
    std::vector<Handle<Actor>> actors;
    for (int i = 0; i < 6; ++i) {
      GameObject* go = GameObject::Create("a" + std::to_string(i));
      std::map<std::string, std::function<void(Actor*)>> actions;
      if (i == 1) actions[phase] = [](Actor*) { Engine::Quit(); };
      actors.push_back(Add(go, "a" + std::to_string(i), actions));
    }
    Engine::Step(0.016f);
    EXPECT_TRUE(Engine::quitRequested());
    for (auto& a : actors) EXPECT_FALSE(a);
    EXPECT_EQ(Count("a5.Quit"), 1u);
    EXPECT_EQ(Count("a5.OnDestroy"), 1u);
    EXPECT_EQ(Object::LiveCount(), startCount_);
    Engine::Step(0.016f);
  }
}

// A callback that destroys its own object and then throws: the failure is still logged.
TEST_F(Reentry, ExceptionAfterSelfDestroyIsLogged) {
  for (const char* phase : {"Awake", "Start", "Update"}) {
    SCOPED_TRACE(phase);
    LogCapture log;
    GameObject* go = GameObject::Create("thrower");
    Add(go, "t", {{phase, [](Actor* a) {
                     Object::DestroyImmediate(a->gameObject());
                     throw std::runtime_error("after the end");
                   }}});
    Engine::StepFrames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "after the end"));
    EXPECT_EQ(Object::LiveCount(), startCount_);
  }
}

}  // namespace
}  // namespace engine
