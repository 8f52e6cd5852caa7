#pragma once
// The sample scenes headless against the stand-in backend, seeded with the samples' data: the scene
// files of assets/samples/scenes, objects found by name, buttons pressed, keys fed, and what the
// samples wrote to their console.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/samples/samples_seed.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "samples/console/sample_console.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace samples::testing {

inline const std::vector<std::string>& SceneNames() {
  static const std::vector<std::string> names{"MainSampleScene", "SampleAdsScene",      "LeaderBoardScene", "TestNotification",
                                              "QEVSampleScene",  "DurationSampleScene", "EventBatchScene"};
  return names;
}

class SamplesTest : public qev::testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    engine::Screen::SetSize(1080, 1920);
    engine::AssetFiles::SetRoot(std::filesystem::path(ONELINE_SOURCE_DIR) / "assets");
    for (const auto& name : SceneNames()) engine::SceneManager::RegisterScene(name, "samples/scenes/" + name + ".json");
    std::string error;
    ASSERT_TRUE(app::SeedSamplesBackend(standIn, error)) << error;
    SampleConsole::Clear();
  }
  void TearDown() override {
    ClearAdEvents();
    ClientTest::TearDown();
  }
  static void ClearAdEvents() {
    using qev::AdInhouseController;
    AdInhouseController::OnAdClickEvent.Clear();
    AdInhouseController::OnAdOpenedEvent.Clear();
    AdInhouseController::OnAdCloseEvent.Clear();
    AdInhouseController::OnAdLoadFailEvent.Clear();
    AdInhouseController::OnAdOpenFailEvent.Clear();
  }

  // Loads the scene (at once, outside a frame) and runs its first frame.
  void Load(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    engine::Engine::Step(1.0f / 60);
  }
  // The one active object of that name; null (failing the test) unless there is exactly one.
  static engine::GameObject* Obj(const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (engine::Transform* t : engine::Object::FindObjectsOfType<engine::Transform>(false)) {
      if (t->gameObject()->name() == name) found.push_back(t->gameObject());
    }
    EXPECT_EQ(found.size(), 1u) << "objects named " << name;
    return found.size() == 1 ? found.front() : nullptr;
  }
  static std::string TextOf(const std::string& name) {
    engine::GameObject* go = Obj(name);
    engine::Text* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text " + name + ">";
  }
  static void Press(const std::string& name) {
    engine::GameObject* go = Obj(name);
    engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr) << name;
    button->onClick().Invoke();
  }
  // Presses the key for one frame.
  static void Key(engine::KeyCode key) {
    engine::Input::FeedKey(key, true);
    engine::Engine::Step(1.0f / 60);
    engine::Input::FeedKey(key, false);
    engine::Engine::Step(1.0f / 60);
  }
  static bool Wrote(const std::string& text) {
    for (const auto& line : SampleConsole::Lines()) {
      if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& line : SampleConsole::Lines()) {
      if (line.text.find(text) != std::string::npos) out.push_back(line.text);
    }
    return out;
  }
  static size_t CountWritten(const std::string& text) {
    size_t n = 0;
    for (const auto& line : SampleConsole::Lines()) n += line.text.find(text) != std::string::npos;
    return n;
  }
  // Steps until no request of the main loop is running and no background send is under way.
  bool Settle() {
    const bool idle = StepUntil([] { return engine::WebRequest::runningCount() == 0; });
    if (qev::QEVClient* c = qev::QEVClient::GetInstance()) c->WaitForBackgroundSends();
    engine::Engine::Step(1.0f / 60);
    return idle;
  }
  bool LoggedIn() {
    return StepUntil([] {
      qev::QEVClient* c = qev::QEVClient::GetInstance();
      return c && c->IsLoggedIn();
    });
  }
  // The hub up to its properties answer.
  void StartHub() {
    Load("MainSampleScene");
    ASSERT_TRUE(StepUntil([] { return TextOf("txtLoginStatus") == "QEV Logged"; }));
    ASSERT_TRUE(Settle());
  }
  // A sub-scene as a developer reaches it: the hub logs in, then its button opens the scene.
  void Open(const std::string& scene) {
    StartHub();
    Load(scene);
    ASSERT_TRUE(Settle());
  }
  // Every event the backend received, counted by name.
  std::map<std::string, size_t> EventsByName() {
    std::map<std::string, size_t> counts;
    for (const auto& e : standIn.core().Events()) ++counts[e.name];
    return counts;
  }
  // The paths of the requests that arrived, in order.
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const auto& r : standIn.server().Requests()) paths.push_back(r.call.path);
    return paths;
  }
};

}  // namespace samples::testing
