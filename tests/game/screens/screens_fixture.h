#pragma once
// The real game scene headless for the screens' tests: a fresh data folder, the remote
// configuration answering at once (the first level set), objects found by path, buttons pressed
// directly or tapped through the event system, and what the bus and the analytics received.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/scripted_input.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/prefs.h"
#include "engine/core/transform.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "game/framework/event_dispatcher.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/core/scene_driver.h"

namespace screens_testing {

using game_testing::SceneDriver;
using platform::AnalyticsService;

class ScreensTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnalyticsService::Instance().Reset();
    strokes = game_testing::LoadAuthoredStrokes(ONELINE_SOURCE_DIR);
  }
  void TearDown() override {
    engine::InputScript::Clear();
    AnalyticsService::Instance().Reset();
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EngineTest::TearDown();
  }

  // A returning player: the app was opened before.
  void ReturningPlayer() { SceneDriver::SkipFirstRun(); }
  // Loads the scene and runs it until the first level is on screen.
  void StartGame(std::map<std::string, std::string> remote = {}) {
    remote.emplace("type_map", "1");
    AnalyticsService::Script script;
    script.remote = std::move(remote);
    AnalyticsService::Instance().SetScript(script);
    SceneDriver::Prepare();
    SceneDriver::Load();
    EventDispatcher::Instance()->RegisterListener(EventID::ShowHint, EventCallback(nullptr, "probe", [this](const EventPayload& p) {
                                                    hintPosts.push_back(p.HasValue());
                                                  }));
    EventDispatcher::Instance()->RegisterListener(EventID::InternetConnection,
                                                  EventCallback(nullptr, "probe", [this](const EventPayload& p) {
                                                    if (const bool* on = p.Get<bool>()) internetPosts.push_back(*on);
                                                  }));
    SceneDriver::Pump(10);
    SceneDriver::Seconds(4.2f);
  }

  // The object at a path of names ("Intro/btnNext"; the ancestors named need not be direct
  // parents), active or not; throws (failing the test) unless there is exactly one.
  static engine::GameObject* Obj(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    std::vector<engine::GameObject*> found;
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>(true)) {
      if (t->gameObject()->name() != parts.back()) continue;
      const engine::Transform* p = t->parent();
      bool ok = true;
      for (size_t i = parts.size() - 1; ok && i-- > 0;) {
        while (p && p->gameObject()->name() != parts[i]) p = p->parent();
        ok = p != nullptr;
        if (p) p = p->parent();
      }
      if (ok) found.push_back(t->gameObject());
    }
    if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " objects at " + path);
    return found.front();
  }
  // The component on that object; throws when there is none.
  template <class C>
  static C* Get(const std::string& path) {
    C* c = Obj(path)->GetComponent<C>();
    if (!c) throw std::runtime_error("no such component at " + path);
    return c;
  }
  static bool Active(const std::string& path) { return Obj(path)->activeInHierarchy(); }
  // Presses the button as a click would, without the pointer.
  static void Press(const std::string& path) {
    Get<engine::Button>(path)->onClick().Invoke();
  }
  // Taps the centre of the active object through the input and the event system.
  static void Tap(const std::string& path) {
    std::string error;
    auto point = engine::ScriptedInput::ScreenPointOf(path, error);
    ASSERT_TRUE(point) << error;
    engine::InputScript::Tap(*point);
    SceneDriver::Pump(3);
  }

  // The analytics events of the screens and levels; the scene's ads report loads and revenue beside them.
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsService::Instance().events()) {
      if (e.name.rfind("status_ads_", 0) != 0 && e.name != "ad_impression") names.push_back(e.name);
    }
    return names;
  }
  // The text parameters of the last event of that name.
  std::map<std::string, std::string> LastEvent(const std::string& name) const {
    std::map<std::string, std::string> params;
    for (const auto& e : AnalyticsService::Instance().events()) {
      if (e.name != name) continue;
      params.clear();
      for (const auto& p : e.parameters) {
        if (const auto* s = std::get_if<std::string>(&p.value)) params[p.name] = *s;
      }
    }
    return params;
  }
  // The preferences as stored on disk right now.
  std::string PrefsOnDisk() const {
    std::ifstream in(dataDir() / "prefs.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  const game_testing::AuthoredStroke* Solution(const std::string& level) const {
    for (const auto& l : strokes) {
      if (l.name != level) continue;
      for (const auto& s : l.strokes) {
        if (s.pass) return &s;
      }
    }
    return nullptr;
  }
  static LevelManager* Levels() { return engine::Object::FindObjectOfType<LevelManager>(); }
  static std::string LevelOnScreen() {
    LevelManager* levels = Levels();
    return levels && levels->levelInstance ? levels->levelInstance->gameObject()->name() : std::string();
  }

  std::vector<game_testing::AuthoredLevel> strokes;
  std::vector<bool> hintPosts;  // whether each ShowHint carried a payload
  std::vector<bool> internetPosts;
};

}  // namespace screens_testing
