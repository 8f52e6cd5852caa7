#include "game/framework/event_dispatcher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/framework/raise_event_helper.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Object;

std::vector<std::string> calls;

// A listener that records which of its handlers ran, with what payload.
class Recorder : public engine::Component {
 public:
  std::string label = "r";
  void OnA(const EventPayload& p) { calls.push_back(label + ".A" + Describe(p)); }
  void OnB(const EventPayload& p) { calls.push_back(label + ".B" + Describe(p)); }

 private:
  static std::string Describe(const EventPayload& p) {
    if (!p.HasValue()) return "";
    if (const int* n = p.Get<int>()) return "(" + std::to_string(*n) + ")";
    if (const std::string* s = p.Get<std::string>()) return "(" + *s + ")";
    return "(?)";
  }
};

// Registers when enabled and removes when disabled, the way the game's listeners do.
class EnabledListener : public engine::Component {
 public:
  void OnEnable() override { EventDispatcherExtension::RegisterListener(this, EventID::FinishLevel, &EnabledListener::OnFinish); }
  void OnDisable() override {
    if (EventDispatcher* bus = EventDispatcher::Existing()) bus->RemoveListener(EventID::FinishLevel, this, &EnabledListener::OnFinish);
  }
  void OnFinish(const EventPayload&) { calls.push_back("finish"); }
};

class EventDispatcherTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calls.clear();
    bus = EventDispatcher::Instance();
    a = GameObject::Create("A")->AddComponent<Recorder>();
    a->label = "a";
    b = GameObject::Create("B")->AddComponent<Recorder>();
    b->label = "b";
  }
  size_t EntryCount(EventID id, EventType type) const {
    const auto& table = bus->Listeners(type);
    auto it = table.find(id);
    return it == table.end() ? 0 : 1;
  }
  size_t ListSize(EventID id, EventType type) const {
    const auto& table = bus->Listeners(type);
    auto it = table.find(id);
    return it == table.end() ? 0 : it->second.size();
  }

  EventDispatcher* bus = nullptr;
  Recorder* a = nullptr;
  Recorder* b = nullptr;
};

TEST_F(EventDispatcherTest, EarlyThenNormalThenLateWhateverTheRegistrationOrder) {
  bus->RegisterListener(EventID::InitLevel, a, &Recorder::OnA, EventType::Late);
  bus->RegisterListener(EventID::InitLevel, b, &Recorder::OnA, EventType::Normal);
  bus->RegisterListener(EventID::InitLevel, b, &Recorder::OnB, EventType::Normal);
  bus->RegisterListener(EventID::InitLevel, a, &Recorder::OnB, EventType::Early);
  bus->PostEvent(EventID::InitLevel, 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.B(7)", "b.A(7)", "b.B(7)", "a.A(7)"}));
}

TEST_F(EventDispatcherTest, PayloadsAreTypedOrNull) {
  bus->RegisterListener(EventID::LevelContent, a, &Recorder::OnA);
  bus->PostEvent(EventID::LevelContent, "Draw a cup");
  bus->PostEvent(EventID::LevelContent);
  bus->PostEvent(EventID::LevelContent, nullptr);
  bus->PostEvent(EventID::LevelContent, 2.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A(Draw a cup)", "a.A", "a.A", "a.A(?)"}));
}

TEST_F(EventDispatcherTest, CallbacksCompareByTargetAndHandler) {
  EventCallback aA(a, &Recorder::OnA);
  EXPECT_EQ(aA, EventCallback(a, &Recorder::OnA));
  EXPECT_FALSE(aA == EventCallback(a, &Recorder::OnB));
  EXPECT_FALSE(aA == EventCallback(b, &Recorder::OnA));
  EXPECT_EQ(EventCallback(a, "hide", nullptr), EventCallback(a, "hide", [](const EventPayload&) {}));
  EXPECT_FALSE(EventCallback(a, "hide", nullptr) == EventCallback(a, "show", nullptr));
  EXPECT_FALSE(EventCallback(a, "OnA", nullptr) == aA);
}

TEST_F(EventDispatcherTest, RemovalTakesOutTheLastEqualEntryOnly) {
  bus->RegisterListener(EventID::ShowHint, a, &Recorder::OnA);
  bus->RegisterListener(EventID::ShowHint, b, &Recorder::OnA);
  bus->RegisterListener(EventID::ShowHint, a, &Recorder::OnA);
  bus->RegisterListener(EventID::ShowHint, b, &Recorder::OnB);
  bus->PostEvent(EventID::ShowHint);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "b.A", "a.A", "b.B"}));

  calls.clear();
  bus->RemoveListener(EventID::ShowHint, a, &Recorder::OnA);
  bus->PostEvent(EventID::ShowHint);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "b.A", "b.B"}));

  calls.clear();
  bus->RemoveListener(EventID::ShowHint, a, &Recorder::OnB);  // never registered
  bus->RemoveListener(EventID::FinishLevel, a, &Recorder::OnA);
  bus->PostEvent(EventID::ShowHint);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "b.A", "b.B"}));
  EXPECT_EQ(EntryCount(EventID::FinishLevel, EventType::Normal), 0u);
}

TEST_F(EventDispatcherTest, RemovalVisitsEveryTable) {
  bus->RegisterListener(EventID::ShowHint, a, &Recorder::OnA, EventType::Early);
  bus->RegisterListener(EventID::ShowHint, a, &Recorder::OnA, EventType::Late);
  bus->RemoveListener(EventID::ShowHint, a, &Recorder::OnA);
  EXPECT_EQ(ListSize(EventID::ShowHint, EventType::Early), 0u);
  EXPECT_EQ(ListSize(EventID::ShowHint, EventType::Late), 0u);
  EXPECT_EQ(EntryCount(EventID::ShowHint, EventType::Early), 1u);
}

TEST_F(EventDispatcherTest, AnEmptiedEntryStaysUntilTheNextPostRemovesIt) {
  bus->RegisterListener(EventID::HideSetting, a, &Recorder::OnA);
  bus->RemoveListener(EventID::HideSetting, a, &Recorder::OnA);
  EXPECT_EQ(EntryCount(EventID::HideSetting, EventType::Normal), 1u);
  bus->PostEvent(EventID::HideSetting);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(EntryCount(EventID::HideSetting, EventType::Normal), 0u);
}

TEST_F(EventDispatcherTest, PostsAndRegistrationsThatChangeNothing) {
  bus->PostEvent(EventID::ShowSetting);
  for (EventType type : {EventType::Early, EventType::Normal, EventType::Late}) {
    EXPECT_EQ(EntryCount(EventID::ShowSetting, type), 0u);
  }
  for (int bad : {-1, 3, 42}) {
    bus->RegisterListener(EventID::ShowSetting, a, &Recorder::OnA, static_cast<EventType>(bad));
  }
  bus->PostEvent(EventID::ShowSetting);
  EXPECT_TRUE(calls.empty());
  for (EventType type : {EventType::Early, EventType::Normal, EventType::Late}) {
    EXPECT_EQ(EntryCount(EventID::ShowSetting, type), 0u);
  }
}

TEST_F(EventDispatcherTest, ChangesDuringAPostShowInTablesNotYetVisited) {
  // An Early listener adds a Normal one: it runs later in the same post.
  EventCallback addNormal(a, "add normal", [this](const EventPayload&) {
    calls.push_back("early");
    bus->RegisterListener(EventID::InitLevel, b, &Recorder::OnA, EventType::Normal);
  });
  bus->RegisterListener(EventID::InitLevel, addNormal, EventType::Early);
  // A Normal listener adds another Normal one and removes itself: the running list is a snapshot.
  EventCallback selfRemoving(a, "self removing", nullptr);
  selfRemoving = EventCallback(a, "self removing", [this, selfRemoving](const EventPayload&) {
    calls.push_back("normal");
    bus->RegisterListener(EventID::InitLevel, b, &Recorder::OnB, EventType::Normal);
    bus->RemoveListener(EventID::InitLevel, selfRemoving);
  });
  bus->RegisterListener(EventID::InitLevel, selfRemoving, EventType::Normal);
  bus->PostEvent(EventID::InitLevel);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "normal", "b.A"}));

  calls.clear();
  bus->RemoveListener(EventID::InitLevel, addNormal);
  bus->PostEvent(EventID::InitLevel);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.A", "b.B"}));
}

TEST_F(EventDispatcherTest, BothCollapsibleNamesAreKey23) {
  static_assert(EventID::OnOpenCollapible == EventID::OnCloseCollapible);
  EXPECT_EQ(static_cast<int>(EventID::OnCloseCollapible), 23);
  bus->RegisterListener(EventID::OnOpenCollapible, a, &Recorder::OnA);   // hide
  bus->RegisterListener(EventID::OnCloseCollapible, a, &Recorder::OnB);  // show
  bus->PostEvent(EventID::OnOpenCollapible);
  bus->PostEvent(EventID::OnCloseCollapible);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "a.B", "a.A", "a.B"}));
}

TEST_F(EventDispatcherTest, AFailingCallbackReachesThePosterAndStopsThePost) {
  bus->RegisterListener(EventID::FinishLevel, EventCallback(a, "throws", [](const EventPayload&) { throw std::runtime_error("boom"); }));
  bus->RegisterListener(EventID::FinishLevel, b, &Recorder::OnA);
  EXPECT_THROW(bus->PostEvent(EventID::FinishLevel), std::runtime_error);
  EXPECT_TRUE(calls.empty());
}

TEST_F(EventDispatcherTest, ADestroyedTargetIsSkipped) {
  bus->RegisterListener(EventID::FinishLevel, a, &Recorder::OnA);
  bus->RegisterListener(EventID::FinishLevel, b, &Recorder::OnA);
  Object::DestroyImmediate(a->gameObject());
  bus->PostEvent(EventID::FinishLevel);
  EXPECT_EQ(calls, (std::vector<std::string>{"b.A"}));
}

TEST_F(EventDispatcherTest, ACallbackThatDestroysTheBusEndsThePost) {
  bus->RegisterListener(EventID::FinishLevel, EventCallback(a, "kill", [this](const EventPayload&) {
                          calls.push_back("kill");
                          Object::DestroyImmediate(bus->gameObject());
                        }), EventType::Early);
  bus->RegisterListener(EventID::FinishLevel, b, &Recorder::OnA);
  bus->PostEvent(EventID::FinishLevel);
  EXPECT_EQ(calls, (std::vector<std::string>{"kill"}));
  EXPECT_EQ(EventDispatcher::Existing(), nullptr);
}

TEST_F(EventDispatcherTest, ListenersHearOnlyWhileEnabledAndTeardownMakesNoBus) {
  GameObject* go = GameObject::Create("Listener");
  auto* listener = go->AddComponent<EnabledListener>();
  EventDispatcherExtension::PostEvent(a, EventID::FinishLevel);
  listener->SetEnabled(false);
  EventDispatcherExtension::PostEvent(a, EventID::FinishLevel, 1);
  listener->SetEnabled(true);
  EventDispatcherExtension::PostEvent(a, EventID::FinishLevel);
  EXPECT_EQ(calls, (std::vector<std::string>{"finish", "finish"}));

  Object::DestroyImmediate(bus->gameObject());
  Object::DestroyImmediate(go);
  EXPECT_EQ(Object::FindObjectOfType<EventDispatcher>(true), nullptr);
}

TEST_F(EventDispatcherTest, TheExtensionMakesTheBusWhenMissing) {
  Object::DestroyImmediate(bus->gameObject());
  EventDispatcherExtension::RegisterListener(a, EventID::InternetConnection, &Recorder::OnA);
  EventDispatcherExtension::PostEvent(b, EventID::InternetConnection, 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A(0)"}));
  EventDispatcher* made = EventDispatcher::Existing();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "EventDispatcher");
}

TEST_F(EventDispatcherTest, ClearAllListenerEmptiesEveryTable) {
  bus->RegisterListener(EventID::InitLevel, a, &Recorder::OnA, EventType::Early);
  bus->RegisterListener(EventID::InitLevel, a, &Recorder::OnA, EventType::Normal);
  bus->RegisterListener(EventID::InitLevel, a, &Recorder::OnA, EventType::Late);
  bus->ClearAllListener();
  bus->PostEvent(EventID::InitLevel);
  EXPECT_TRUE(calls.empty());
  for (EventType type : {EventType::Early, EventType::Normal, EventType::Late}) EXPECT_TRUE(bus->Listeners(type).empty());
}

TEST_F(EventDispatcherTest, RaiseHelpersPostTheirIds) {
  bus->RegisterListener(EventID::ShowListLevel, a, &Recorder::OnA);
  bus->RegisterListener(EventID::HideListLevel, a, &Recorder::OnB);
  GameObject* go = GameObject::Create("Buttons");
  auto* single = go->AddComponent<RaiseEventHelper>();
  single->eventID = EventID::ShowListLevel;
  single->In_Raise();
  auto* list = go->AddComponent<RaiseEventInListHelper>();
  list->eventList = {EventID::ShowListLevel, EventID::HideListLevel};
  for (int index : {-1, 2, 1, 0}) list->In_Raise(index);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.A", "a.B", "a.A"}));
}

}  // namespace
