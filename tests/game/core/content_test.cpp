// Every authored stroke of every level, played through the game scene and the real judge in both
// level sets: solutions pass, near-misses fail, and the probe reports the flags the data says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "game/core/check_data.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "game/framework/event_dispatcher.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"
#include "engine/core/prefs.h"
#include "tests/game/core/scene_driver.h"

namespace {

using game_testing::SceneDriver;

class ContentTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::AnalyticsService::Instance().Reset();
    SceneDriver::Prepare();
    SceneDriver::SkipFirstRun();
    // A player who rated already: no rating popup over the levels after the third.
    engine::Prefs::SetInt("rate", 1);
    SceneDriver::Load();
    SceneDriver::Pump(10);
    SceneDriver::Seconds(4.2f);
    EventDispatcher* bus = EventDispatcher::Instance();
    bus->RegisterListener(EventID::OnCheckLevelPass, EventCallback(nullptr, "probe", [this](const EventPayload& p) {
                            if (const auto* d = p.Get<CheckData>()) last = *d;
                            ++judged;
                          }), EventType::Early);
    bus->RegisterListener(EventID::FinishLevel, EventCallback(nullptr, "probe", [this](const EventPayload&) { ++passes; }));
  }
  void TearDown() override {
    engine::InputScript::Clear();
    platform::AnalyticsService::Instance().Reset();
    EngineTest::TearDown();
  }
  // Starts the level of that name from the active set; false when the set lacks it.
  bool Play(const std::string& name) {
    DataManager* data = DataManager::Instance();
    for (const auto& stage : data->StagesAsset()->list) {
      if (stage->name != name) continue;
      data->SetCurrentStage(stage);
      EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
      SceneDriver::Pump(2);
      return true;
    }
    return false;
  }

  CheckData last;
  int judged = 0;
  int passes = 0;
};

TEST_F(ContentTest, EveryAuthoredStrokeIsJudgedAsAuthored) {
  const auto levels = game_testing::LoadAuthoredStrokes(ONELINE_SOURCE_DIR);
  ASSERT_FALSE(levels.empty()) << "no authored strokes in tests/game/core/data/level_strokes.json";
  int played = 0;
  for (int typeMap : {1, 2}) {
    DataManager::Instance()->typeMap = typeMap;
    for (const auto& level : levels) {
      for (const auto& stroke : level.strokes) {
        if (!Play(level.name)) break;
        LevelManager* manager = engine::Object::FindObjectOfType<LevelManager>();
        ASSERT_TRUE(manager && manager->levelInstance) << level.name;
        ASSERT_EQ(manager->levelInstance->gameObject()->name(), level.name) << "no template for " << level.name;
        const int judgedBefore = judged, passesBefore = passes;
        SceneDriver::Stroke(stroke.points);
        const std::string what = level.name + " " + stroke.label + " in set " + std::to_string(typeMap);
        ASSERT_EQ(judged, judgedBefore + 1) << what;
        EXPECT_EQ(passes - passesBefore, stroke.pass ? 1 : 0) << what;
        EXPECT_EQ(last.touchHint, stroke.touchHint) << what;
        EXPECT_EQ(last.touchWall, stroke.touchWall) << what;
        ++played;
      }
    }
  }
  EXPECT_GT(played, 0);
}

}  // namespace
