/*
 * Plays Level_1 in the loaded scene with prepared strokes, one that fails and one that solves it,
 * then starts again on the same data folder and expects to resume at Level_2. StartProcess stands
 * in for a launch: it resets the engine and analytics, scripts the remote configuration, loads the
 * scene and listens for hints. The test then advances frames and seconds to the moments where the
 * level and its hint are due. Progress reaches the second run through the save file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/core/data_manager.h"
#include "game/core/game_core_manager.h"
#include "game/core/level_manager.h"
#include "game/core/positions_data.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/file_extend.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/core/scene_driver.h"

namespace {

using game_testing::SceneDriver;
using platform::AnalyticsService;

class PlayThroughTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnalyticsService::Instance().Reset();
    strokes = game_testing::LoadAuthoredStrokes(ONELINE_SOURCE_DIR);
  }
  void TearDown() override {
    engine::InputScript::Clear();
    AnalyticsService::Instance().Reset();
    EngineTest::TearDown();
  }
  // A fresh process on the same data folder: the scene starts and the remote configuration
  // picks the first level set.
  void StartProcess() {
    engine::Engine::Reset();
    AnalyticsService::Instance().Reset();
    AnalyticsService::Script script;
    script.remote = {{"type_map", "1"}};
    // Set after the reset and before the scene loads, so the configuration is in place by the time
    // the game asks for it.
    AnalyticsService::Instance().SetScript(script);
    // Zeroed on every start, so the counts describe the current run only; the second run relies on
    // this when it expects no hint.
    hintPosts = 0;
    hintMarks = 0;
    SceneDriver::Prepare();
    SceneDriver::SkipFirstRun();
    SceneDriver::Load();
    // Registered anew on each start. Every ShowHint post is counted, but hintMarks changes only
    // when the post carries PositionsData, so it holds the number of marks from the latest such
    // post.
    EventDispatcher::Instance()->RegisterListener(EventID::ShowHint, EventCallback(nullptr, "probe", [this](const EventPayload& p) {
                                                    if (const auto* marks = p.Get<PositionsData>()) hintMarks = marks->positions.size();
                                                    ++hintPosts;
                                                  }));
  }
  // Returns the first stroke of the level whose label or reason equals the given text, or null if
  // there is none. The pointer refers into strokes, so that vector must not change while it is in
  // use.
  const game_testing::AuthoredStroke* Authored(const std::string& level, const std::string& label) const {
    for (const auto& l : strokes) {
      if (l.name != level) continue;
      for (const auto& s : l.strokes) {
        if (s.label == label || s.reason == label) return &s;
      }
    }
    return nullptr;
  }
  static LevelManager* Levels() { return engine::Object::FindObjectOfType<LevelManager>(); }
  // Searches the active set by level number, not by position, and returns null when that set lacks
  // the level.
  static std::shared_ptr<StageData> Stage(int level) {
    for (const auto& s : DataManager::Instance()->StagesAsset()->list) {
      if (s->level == level) return s;
    }
    return nullptr;
  }
  // The analytics events of the game's levels; the scene's ads report their loads and revenue beside them.
  static std::vector<platform::LoggedEvent> LevelEvents() {
    std::vector<platform::LoggedEvent> events;
    for (auto& e : AnalyticsService::Instance().events()) {
      // rfind with position 0 can match only at the start of the name, so this drops names
      // beginning with status_ads_ and keeps any that merely contain it.
      if (e.name.rfind("status_ads_", 0) != 0 && e.name != "ad_impression") events.push_back(std::move(e));
    }
    return events;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : LevelEvents()) names.push_back(e.name);
    return names;
  }

  std::vector<game_testing::AuthoredLevel> strokes;
  size_t hintMarks = 0;
  int hintPosts = 0;
};

TEST_F(PlayThroughTest, TheFirstLevelIsSolvedSavedAndResumedAtTheNext) {
  const auto* solution = Authored("Level_1", "solution");
  const auto* miss = Authored("Level_1", "hint");
  ASSERT_TRUE(solution && miss) << "level_strokes.json lacks Level_1's strokes";

  StartProcess();
  SceneDriver::Pump(10);  // the remote configuration arrives
  DataManager* data = DataManager::Instance();
  EXPECT_TRUE(data->isSetupRemoteConfig);
  EXPECT_EQ(data->typeMap, 1);
  // Brackets the moment the level appears: not yet after 3.8 s, but there after another 0.4 s. A
  // change to the start-up delay has to stay within that window or move these numbers.
  SceneDriver::Seconds(3.8f);
  EXPECT_FALSE(Levels()->levelInstance);
  SceneDriver::Seconds(0.4f);
  ASSERT_TRUE(Levels()->levelInstance);
  EXPECT_EQ(Levels()->levelInstance->gameObject()->name(), "Level_1");
  SceneDriver::Seconds(0.6f);
  EXPECT_EQ(hintPosts, 1);  // the tutorial hint of the first play
  EXPECT_GE(hintMarks, 3u);

  // A failed stroke raises the fail count in memory but writes no file; the save is expected only
  // once the level is solved.
  SceneDriver::Stroke(miss->points);
  EXPECT_EQ(Stage(1)->failCount, 1);
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "GameData.gd"));

  SceneDriver::Stroke(solution->points);
  EXPECT_EQ(data->CurrentStage()->level, 2);
  // Saving may still be running in the background, so the file is looked for only after the wait.
  FileExtend::WaitForSaves();
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "GameData.gd"));
  // The HUD reports the tutorial hint it shows.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Level_start", "Level_1_start", "Level_1_hint", "level_pass", "Level_1_complete"}));
  // Entry 3 in the order above is level_pass. Its values are strings, so the single failed stroke
  // appears as "1".
  const auto events = LevelEvents();
  ASSERT_EQ(events[3].parameters.size(), 3u);
  EXPECT_EQ(std::get<std::string>(events[3].parameters[1].value), "1");   // FailCount
  EXPECT_EQ(std::get<std::string>(events[3].parameters[2].value), "_yes");  // the tutorial hint counts

  // From here on, the fail count of 1 and the unlocked Level_2 can only come from the saved file.
  StartProcess();
  SceneDriver::Pump(10);
  SceneDriver::Seconds(4.2f);
  ASSERT_TRUE(Levels()->levelInstance);
  EXPECT_EQ(Levels()->levelInstance->gameObject()->name(), "Level_2");
  EXPECT_EQ(Stage(1)->failCount, 1);
  EXPECT_TRUE(Stage(2)->isUnlocked);
  EXPECT_EQ(Stage(2)->failCount, 0);
  EXPECT_EQ(hintPosts, 0);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"Level_start", "Level_2_start"}));
}

}  // namespace
