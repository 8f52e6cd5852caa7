#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/toggle.h"
#include "game/framework/ui_toggle.h"
#include "game/framework/ui_vibrate.h"
#include "game/framework/vibrate_manager.h"
#include "platform/haptics/haptics.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/framework/audio/toggle_scene.h"

namespace {

using audio_test::ToggleScene;

using engine::GameObject;
using engine::Prefs;
using engine::Toggle;
using platform::HapticCall;
using platform::Haptics;

class ToggleTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Haptics::Reset();
  }
  void TearDown() override {
    Haptics::Reset();
    EngineTest::TearDown();
  }
  static void Frame() { engine::Engine::Step(1.0f / 60); }
  // The stored value as a fresh run would read it from storage.
  static std::optional<int> Stored(const std::string& key) {
    Prefs::Reload();
    if (!Prefs::HasKey(key)) return std::nullopt;
    return Prefs::GetInt(key);
  }
};

TEST_F(ToggleTest, CreationRestoresTheStoredStateAndNotifiesOnlyOnChange) {
  struct Case {
    bool sceneState;
    std::optional<int> stored;
    bool expected;
    std::vector<bool> heard;
  };
  const Case cases[] = {
      {true, std::nullopt, true, {}},  // fresh install: the scene's state, nothing stored
      {false, std::nullopt, false, {}},
      {true, 0, false, {false}},
      {false, 1, true, {true}},
      {true, 1, true, {}},
      {false, 7, false, {}},  // only 1 means on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.sceneState << " stored " << (c.stored ? *c.stored : -1));
    Prefs::DeleteAll();
    if (c.stored) Prefs::SetInt("Music", *c.stored);
    ToggleScene scene("Music", c.sceneState);
    EXPECT_EQ(scene.setting->isOn(), c.expected);
    EXPECT_EQ(*scene.heard, c.heard);
    EXPECT_EQ(Prefs::HasKey("Music"), c.stored.has_value());
    engine::Object::DestroyImmediate(scene.go);
  }
}

TEST_F(ToggleTest, FirstSwitchStoresUnderTheObjectNameAtOnceAndFollowsWithTheOnOffObjects) {
  ToggleScene scene("Vibrate", true);
  Frame();
  EXPECT_TRUE(scene.onObject->activeSelf());
  EXPECT_FALSE(scene.offObject->activeSelf());
  EXPECT_EQ(Stored("Vibrate"), std::nullopt);

  engine::LogCapture log;
  scene.Switch(false);
  EXPECT_EQ(Stored("Vibrate"), 0);  // already in storage, without a pause or quit
  EXPECT_FALSE(scene.onObject->activeSelf());
  EXPECT_TRUE(scene.offObject->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Vibrate False"));

  scene.Switch(true);
  EXPECT_EQ(Stored("Vibrate"), 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Vibrate True"));

  // The key is the name the object bears when the change happens.
  scene.go->SetName("Renamed");
  scene.Switch(false);
  EXPECT_EQ(Stored("Renamed"), 0);
  EXPECT_EQ(Stored("Vibrate"), 1);
}

TEST_F(ToggleTest, ToggleRestoresAfterARestart) {
  {
    ToggleScene scene("Sound", true);
    Frame();
    scene.Switch(false);
  }
  engine::Engine::Reset();
  Prefs::Reload();
  ToggleScene again("Sound", true);
  EXPECT_FALSE(again.setting->isOn());
  Frame();
  EXPECT_TRUE(again.offObject->activeSelf());
}

TEST_F(ToggleTest, TwoTogglesWithTheSameNameShareOneStoredValue) {
  ToggleScene first("Music", true);
  Frame();
  first.Switch(false);
  ToggleScene second("Music", true);
  EXPECT_FALSE(second.setting->isOn());
  Frame();
  second.Switch(true);
  EXPECT_EQ(Stored("Music"), 1);
}

TEST_F(ToggleTest, WithoutAutoSaveLoadNothingIsReadOrStoredButTheStateStillShows) {
  Prefs::SetInt("Music", 0);
  ToggleScene scene("Music", true, /*autoSaveLoad=*/false);
  EXPECT_TRUE(scene.setting->isOn());
  Frame();
  engine::LogCapture log;
  scene.Switch(false);
  scene.Switch(true);
  scene.Switch(false);
  Prefs::DeleteAll();
  scene.Switch(true);
  EXPECT_FALSE(Prefs::HasKey("Music"));
  EXPECT_TRUE(scene.onObject->activeSelf());
  EXPECT_FALSE(scene.offObject->activeSelf());
  EXPECT_EQ(log.Count("Music True"), 2u);
}

TEST_F(ToggleTest, ChangedActionListenersHearNewStatesInOrderOnlyWhenBound) {
  ToggleScene scene("Music", true);
  std::vector<int> order;
  scene.setting->OnChangedAction([&](bool on) { order.push_back(on ? 1 : -1); });
  scene.setting->OnChangedAction([&](bool on) { order.push_back(on ? 2 : -2); });
  scene.setting->OnChangedAction({});
  Frame();
  scene.setting->SetIsOn(false);
  scene.setting->SetIsOn(false);  // no change, no call
  scene.setting->SetIsOn(true);
  EXPECT_EQ(order, (std::vector<int>{-1, -2, 1, 2}));
  EXPECT_EQ(UIToggle::instance(), scene.setting);

  engine::LogCapture log;
  ToggleScene unbound("Loose", true, true, /*bindToggle=*/false);
  bool called = false;
  unbound.setting->OnChangedAction([&](bool) { called = true; });
  unbound.setting->SetIsOn(true);
  Frame();
  EXPECT_FALSE(called);
  EXPECT_FALSE(unbound.setting->isOn());
  EXPECT_FALSE(Prefs::HasKey("Loose"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[UIToggle] Loose has no Toggle to bind"));
  EXPECT_EQ(UIToggle::instance(), unbound.setting);
}

TEST_F(ToggleTest, ToggleTakesTheUIToggleOfItsOwnObjectOnlyWhenNoneIsSet) {
  GameObject* other = GameObject::Create("Other");
  Toggle* elsewhere = other->AddComponent<Toggle>();
  GameObject* go = GameObject::Create("Music");
  go->SetActive(false);
  Toggle* own = go->AddComponent<Toggle>();
  UIToggle* setting = go->AddComponent<UIToggle>();
  setting->toggle = elsewhere;
  go->SetActive(true);
  Frame();
  elsewhere->SetIsOn(false);
  EXPECT_TRUE(own->isOn());
  EXPECT_FALSE(setting->isOn());
  EXPECT_EQ(Stored("Music"), 0);
}

TEST_F(ToggleTest, VibrateToggleVibratesOnceWhenSwitchedOnOnly) {
  ToggleScene<UIVibrate> scene("Vibrate", false);
  Frame();
  scene.Switch(true);
  scene.Switch(false);
  const std::vector<HapticCall> expected = {{HapticCall::Kind::Vibration, platform::HapticTypes::None, false, false, -1, true}};
  EXPECT_EQ(Haptics::calls(), expected);
  EXPECT_EQ(Stored("Vibrate"), 0);  // still a settings toggle
}

TEST_F(ToggleTest, HapticPlaysTheSuccessPatternUnlessTheVibrationSettingIsOff) {
  enum class Setting { NoManager, NoToggle, On, Off, Unbound, Gone };
  struct Case {
    Setting setting;
    bool plays;
  };
  const Case cases[] = {
      {Setting::NoManager, false}, {Setting::NoToggle, true}, {Setting::On, true},
      {Setting::Off, false},       {Setting::Unbound, true},  {Setting::Gone, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setting));
    engine::Engine::Reset();
    Prefs::DeleteAll();
    Haptics::Reset();
    if (c.setting != Setting::NoManager) {
      auto* manager = GameObject::Create("VibrateManager")->AddComponent<VibrateManager>();
      if (c.setting != Setting::NoToggle) {
        ToggleScene scene("Vibrate", c.setting != Setting::Off, true, c.setting != Setting::Unbound);
        manager->vibrateToggle = scene.setting;
        if (c.setting == Setting::Gone) engine::Object::DestroyImmediate(scene.go);
      }
    }
    Frame();
    VibrateManager::Haptic();
    if (c.plays) {
      const std::vector<HapticCall> expected = {{HapticCall::Kind::Pattern, platform::HapticTypes::Success, false, false, -1, true}};
      EXPECT_EQ(Haptics::calls(), expected);
    } else {
      EXPECT_TRUE(Haptics::calls().empty());
    }
  }
}

}  // namespace
