/*
 * Checks the order and timing of component callbacks by having a Recorder append "label.Callback"
 * strings to one global list. A test builds objects, drives the engine with Step, Advance, Pause
 * or Quit, and then compares what Take returns with the expected sequence. Since Take also empties
 * the list, each comparison covers only the events since the previous one. Callbacks caused
 * directly by SetActive or SetEnabled show up without a Step, while Start and the updates need
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine_fixture.h"

namespace engine {
namespace {

std::vector<std::string> g_events;

class Recorder : public Component {
 public:
  std::string label = "r";
  // Lets a test act from inside Update. It is empty by default, and calling an empty std::function
  // would throw, hence the check before the call.
  std::function<void(Recorder*)> onUpdate;
  void Awake() override { g_events.push_back(label + ".Awake"); }
  void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
  void Start() override { g_events.push_back(label + ".Start"); }
  void Update() override {
    // Recorded before the hook runs, so the entry precedes whatever the hook causes and is kept
    // even when the hook throws.
    g_events.push_back(label + ".Update");
    if (onUpdate) onUpdate(this);
  }
  void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
  void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
  void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
  void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
  void OnApplicationPause(bool p) override { g_events.push_back(label + (p ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { g_events.push_back(label + ".Quit"); }
};

class Lifecycle : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Time::SetFixedDeltaTime(10.0f);  // no fixed steps unless a test asks for them
    // The list outlives a test, so it is emptied after the base SetUp has reset the engine; events
    // left from earlier objects would otherwise open the next test's list.
    g_events.clear();
  }
  // Without an object it creates one named after the label. On an active object Awake and OnEnable
  // are logged as "r.", and only later callbacks carry the label, so most callers follow with
  // Take() to drop the first two.
  static Recorder* Make(const std::string& label, GameObject* go = nullptr) {
    if (!go) go = GameObject::Create(label);
    auto* r = go->AddComponent<Recorder>();
    r->label = label;  // Awake already ran with the default label
    return r;
  }
  static std::vector<std::string> Take() { return std::exchange(g_events, {}); }
};

TEST_F(Lifecycle, CallbacksRunInOrderAcrossFrames) {
  // Overrides the 10 seconds from SetUp so that the first 0.02 step holds exactly one fixed step.
  Time::SetFixedDeltaTime(0.02f);
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));

  Engine::Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));

  Engine::Step(0.01f);  // half a fixed step: no FixedUpdate
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Update", "r.LateUpdate"}));

  go->SetActive(false);
  Engine::Step(0.02f);
  // OnDisable was already logged by SetActive(false) and is not repeated. Destroy itself logs
  // nothing: OnDestroy comes during the next Step.
  Object::Destroy(go);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}));
  Engine::Step(0.02f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDestroy"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenActivatedThroughItsParent) {
  auto* parent = GameObject::Create("parent");
  parent->SetActive(false);
  // The child's own active flag is untouched; it is inactive only through its parent, which is
  // enough to hold back Awake.
  auto* child = GameObject::Create("child", parent->transform());
  auto* r = child->AddComponent<Recorder>();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  Engine::Step(0.016f);
  EXPECT_TRUE(Take().empty());

  // Awake and OnEnable run inside this call, while Start waits for the next Step.
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Engine::Step(0.016f);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));

  r->SetEnabled(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r.OnDisable"}));
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(Take().empty()) << "a disabled component stays quiet when its object toggles";
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* a = Make("a");
  Take();
  // The hook runs in every Update, so without this flag the second Step would add another
  // recorder.
  bool added = false;
  a->onUpdate = [&](Recorder* self) {
    if (added) return;
    added = true;
    Make("b", self->gameObject());
  };
  Engine::Step(0.016f);
  // The new component wakes at once, in the middle of a's Update, but gets neither Update nor
  // LateUpdate in this frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update", "r.Awake", "r.OnEnable", "a.LateUpdate"}));
  Engine::Step(0.016f);
  // Each phase finishes for all components before the next begins, so b's Start comes ahead of a's
  // Update.
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyIsDeferredAndNullsEveryHandle) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->transform());
  Handle<Recorder> childRecorder = Make("c", child);
  Handle<GameObject> childHandle = child;
  Handle<Transform> childTransform = child->transform();
  Engine::Step(0.016f);
  Take();

  // Only the parent is destroyed, yet the handles all refer to the child, so this also covers
  // destruction passing down the tree.
  Object::Destroy(parent);
  EXPECT_TRUE(childRecorder) << "still alive until the end of the frame";
  Engine::Step(0.016f);
  EXPECT_FALSE(childRecorder);
  EXPECT_FALSE(childHandle);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(childRecorder.get(), nullptr);
  // On a dead handle get() returns null, but the arrow throws instead of following a null pointer.
  EXPECT_THROW((void)childRecorder->label, MissingReferenceError);
  auto events = Take();
  EXPECT_NE(std::find(events.begin(), events.end(), "c.OnDestroy"), events.end());
}

TEST_F(Lifecycle, DestroyAfterDelayUsesScaledTime) {
  auto* go = GameObject::Create("timed");
  Handle<GameObject> h = go;
  // Scaled time adds up to 0.9, then 0 for the two seconds at scale 0, then 0.2. The total of 1.1
  // passes the delay of 1.0 only at the last Advance.
  Object::Destroy(go, 1.0f);
  Engine::Advance(0.9f);
  EXPECT_TRUE(h);
  Time::SetTimeScale(0);
  Engine::Advance(2.0f);
  EXPECT_TRUE(h) << "no scaled time passes at time scale 0";
  Time::SetTimeScale(1);
  Engine::Advance(0.2f);
  EXPECT_FALSE(h);
}

TEST_F(Lifecycle, PauseResumeAndQuitReachEveryLiveComponent) {
  Make("a");
  auto* b = Make("b");
  b->SetEnabled(false);
  Take();
  Engine::Pause(true);
  Engine::Pause(false);
  auto events = Take();
  EXPECT_EQ(std::count(events.begin(), events.end(), "a.Pause"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b.Pause"), 1) << "disabled components still hear the application";
  EXPECT_EQ(std::count(events.begin(), events.end(), "a.Resume"), 1);
  Engine::Quit();
  events = Take();
  // Quit is heard before anything is destroyed, and a hears it first.
  EXPECT_EQ(events.front(), "a.Quit");
  EXPECT_NE(std::find(events.begin(), events.end(), "a.OnDestroy"), events.end());
  EXPECT_TRUE(Engine::quitRequested());
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
  auto* a = Make("a");
  Make("b");
  // The exception ends only a's Update; b must still get its own within the same Step.
  a->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
  LogCapture log;
  Engine::Step(0.016f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  auto events = Take();
  EXPECT_NE(std::find(events.begin(), events.end(), "b.Update"), events.end());
}

TEST_F(Lifecycle, FindersSeeActiveObjectsOnly) {
  auto* root = GameObject::Create("root");
  auto* child = GameObject::Create("child", root->transform());
  child->SetTag("Wall");
  Make("x", child);
  EXPECT_EQ(GameObject::Find("child"), child);
  EXPECT_EQ(GameObject::FindWithTag("Wall"), child);
  EXPECT_NE(root->GetComponentInChildren<Recorder>(), nullptr);
  child->SetActive(false);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
  // Passing true includes inactive objects; the default skips them.
  EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(Object::FindObjectOfType<Recorder>(true), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

class ChildCounter : public Component {
 public:
  size_t seen = 0;
  // The count includes the component's own Transform. Inactive children would be left out, so a
  // root told before its children were active would see fewer than 3.
  void OnEnable() override { seen = GetComponentsInChildren<Transform>().size(); }
};

TEST_F(Lifecycle, OnEnableSeesTheChildrenActivatedWithIt) {
  auto* root = GameObject::Create("root");
  root->SetActive(false);
  GameObject::Create("a", root->transform());
  GameObject::Create("b", root->transform());
  auto* counter = root->AddComponent<ChildCounter>();
  root->SetActive(true);
  EXPECT_EQ(counter->seen, 3u) << "the root and both children are active when the root hears OnEnable";
}

}  // namespace
}  // namespace engine
