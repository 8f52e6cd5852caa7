/*
 * Checks how a finished stroke is judged and what the verdict changes in the stages, the save
 * file, the analytics events and the win effect. Most tests bypass pointer input: they post
 * OnCheckLevelPass with a hand-made line and chosen flags, or call PassSize and WinHandle
 * directly. Each test begins with level 1 of three on screen. The judge reads its limits and
 * progress from live stage data, so tests set up a case by editing that data first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/check_data.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/file_extend.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::Vector2;

class JudgeTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteLevels(3);
    BuildWorld(3);
    StartGame();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use the
    // current level without checking it again.
    ASSERT_TRUE(core->currentLevel);
  }
  engine::LineRenderer* Line(const std::vector<Vector2>& points) {
    engine::GameObject* go = engine::GameObject::Create("Stroke");
    auto* line = go->AddComponent<engine::LineRenderer>();
    std::vector<engine::Vector3> at;
    for (Vector2 p : points) at.push_back({p.x, p.y, -1});
    line->SetPositions(at);
    return line;
  }
  // The flags are handed over, not measured by colliders, so a stroke can count as touching the
  // hint or a wall wherever its points lie.
  void Judge(const std::vector<Vector2>& points, bool hint, bool wall) {
    EventDispatcher::Instance()->PostEvent(EventID::OnCheckLevelPass, CheckData{Line(points), hint, wall});
  }
  // Levels count from 1: Stage(1) is list[0]. A level of 0 or one past the end is out of range.
  std::shared_ptr<StageData> Stage(int level) { return data->StagesAsset()->list[static_cast<size_t>(level - 1)]; }
  const platform::LoggedEvent* Find(const std::string& name) {
    // Holds a copy of the first match, so the pointer stays valid after the loop. The next
    // successful Find overwrites it, so finish reading one result before asking for another.
    static platform::LoggedEvent found;
    for (const auto& e : platform::AnalyticsService::Instance().events()) {
      if (e.name == name) return &(found = e);
    }
    return nullptr;
  }
  bool SaveFileExists() const {
    // Saving may still be under way when the judge returns; checking the disk without this wait
    // could miss the file.
    FileExtend::WaitForSaves();
    return std::filesystem::exists(dataDir() / "GameData.gd");
  }
};

TEST_F(JudgeTest, TheStrokeBoxIsMeasuredFromItsOwnPoints) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    float minArea, maxArea;
    bool pass;
  };
  const std::vector<Case> cases = {
      {"a unit box in the middle", {{-0.5f, -0.5f}, {0.5f, 0.5f}}, 0.05f, 0.5f, true},
      {"a unit box in the lower left", {{-2.5f, -4}, {-1.5f, -3}}, 0.05f, 0.5f, true},
      {"a unit box in the upper right", {{1, 3}, {2, 4}}, 0.05f, 0.5f, true},
      {"a dot counts as 0.15 x 0.15", {{1, 1}, {1, 1}, {1, 1}}, 0.005f, 0.006f, true},
      {"a dot left of the origin too", {{-2, 1}, {-2, 1}}, 0.005f, 0.006f, true},
      {"a flat line keeps 0.15 of height", {{0, 2}, {1, 2}}, 0.03f, 0.04f, true},
      {"a ratio equal to minArea", {{0, 0}, {1, 1}}, 0.25f, 1, false},
      {"a ratio equal to maxArea", {{0, 0}, {1, 1}}, 0.1f, 0.25f, false},
      {"too large", {{-2, -2}, {2, 2}}, 0.05f, 0.5f, false},
      {"too small", {{0, 0}, {0.2f, 0.2f}}, 0.05f, 0.5f, false},
  };
  for (const Case& c : cases) {
    core->currentLevelData->minArea = c.minArea;
    core->currentLevelData->maxArea = c.maxArea;
    EXPECT_EQ(core->PassSize(Line(c.points)), c.pass) << c.what;
  }
}

TEST_F(JudgeTest, FailedStrokesCountAndSaveNothing) {
  const int start = Stage(1)->failCount;
  EXPECT_EQ(start, 0);
  // Each stroke breaks one condition only. The first two have a good ratio of 0.25; the third has
  // good flags but a ratio of 16 / 4 = 4 against a maximum of 0.5.
  Judge({{-0.5f, -0.5f}, {0.5f, 0.5f}}, false, false);  // missed the hint
  Judge({{-0.5f, -0.5f}, {0.5f, 0.5f}}, true, true);    // touched a wall
  Judge({{-2, -2}, {2, 2}}, true, false);               // too large
  EXPECT_EQ(Stage(1)->failCount, start + 3);
  EXPECT_EQ(data->CurrentStage()->level, 1);
  EXPECT_FALSE(SaveFileExists());
}

TEST_F(JudgeTest, APassUnlocksSelectsSavesVibratesAndShowsTheEffect) {
  engine::LogCapture log;
  Seconds(0.6f);  // the tutorial hint of level 1 shows
  // This stroke misses the hint, so the pass that follows is judged with a fail count of 1.
  Judge({{-0.5f, -0.5f}, {0.5f, 0.5f}}, false, false);
  Judge({{-0.5f, -0.5f}, {0.5f, 0.5f}}, true, false);
  EXPECT_TRUE(log.Contains("Pass Level"));
  EXPECT_EQ(data->CurrentStage()->level, 2);
  EXPECT_TRUE(Stage(2)->isUnlocked);
  EXPECT_FALSE(Stage(1)->isSelected);
  EXPECT_EQ(data->needUpdateLevel, std::vector<int>{0});
  EXPECT_TRUE(SaveFileExists());
  EXPECT_TRUE(shape->isFinishGame);

  const platform::LoggedEvent* pass = Find("level_pass");
  ASSERT_TRUE(pass);
  ASSERT_EQ(pass->parameters.size(), 3u);
  EXPECT_EQ(pass->parameters[0].name, "Level");
  EXPECT_EQ(std::get<std::string>(pass->parameters[0].value), "1");
  EXPECT_EQ(std::get<std::string>(pass->parameters[1].value), "1");
  EXPECT_EQ(std::get<std::string>(pass->parameters[2].value), "_yes");  // the tutorial hint showed
  EXPECT_TRUE(Find("Level_1_complete"));
  // Once a hint has shown, the pass carries no time event, not even for the fastest range.
  EXPECT_FALSE(Find("Level_1_completetime_l5"));

  engine::GameObject* efx = EffectManager::instance->efxWin.get();
  EXPECT_TRUE(efx->activeSelf());
  Seconds(1.1f);
  EXPECT_FALSE(efx->activeSelf());
}

TEST_F(JudgeTest, FirstClearsReportTheirTimeUnlessAHintShowed) {
  // The times lie just beside the borders at 5 and 12 seconds; the exact border values are not
  // covered.
  const std::vector<std::pair<double, const char*>> cases = {
      {4.9, "Level_2_completetime_l5"}, {5.01, "Level_2_completetime_l12"}, {11.99, "Level_2_completetime_l12"}, {12.01, "Level_2_completetime_h12"}};
  for (const auto& [seconds, expected] : cases) {
    platform::AnalyticsService::Instance().Reset();
    firebase->firebaseIsReady = true;
    // Each win unlocks the next stage, and a stage whose successor is already unlocked counts as a
    // replay that reports nothing. Locking level 3 again makes every round a first clear.
    Stage(3)->isUnlocked = false;
    data->SetCurrentStage(Stage(2));
    core->useHint = false;
    // Moving the start back in time stands in for waiting.
    core->startTime = engine::Time::realtimeSinceStartupAsDouble() - seconds;
    core->WinHandle();
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"level_pass", "Level_2_complete", expected})) << seconds;
  }
}

TEST_F(JudgeTest, AReplaySendsNothingButMovesTheSelectionOn) {
  // With the following stages unlocked, wins on levels 1 and 2 are replays.
  Stage(2)->isUnlocked = Stage(3)->isUnlocked = true;
  data->SetCurrentStage(Stage(1));
  platform::AnalyticsService::Instance().Reset();
  core->WinHandle();
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(data->CurrentStage()->level, 2);

  data->SetCurrentStage(Stage(3));
  core->WinHandle();
  EXPECT_EQ(data->CurrentStage()->level, 3);  // the last level stays selected
  EXPECT_TRUE(SaveFileExists());
}

TEST_F(JudgeTest, AStrokeWithoutALevelChangesNothing) {
  core->currentLevel = nullptr;
  Judge({{-0.5f, -0.5f}, {0.5f, 0.5f}}, true, false);
  Judge({{-0.5f, -0.5f}, {0.5f, 0.5f}}, false, false);
  EXPECT_EQ(Stage(1)->failCount, 0);
  EXPECT_EQ(data->CurrentStage()->level, 1);
  // Posted with no payload at all, which must leave the fail count untouched too.
  EventDispatcher::Instance()->PostEvent(EventID::OnCheckLevelPass);
  EXPECT_EQ(Stage(1)->failCount, 0);
}

TEST_F(JudgeTest, FocusChangesReportTheSession) {
  // A fail count of 2 differs from level number 1, so swapped parameters would be noticed.
  Stage(1)->failCount = 2;
  platform::AnalyticsService::Instance().Reset();
  engine::Engine::Focus(false);
  engine::Engine::Focus(true);
  const auto events = platform::AnalyticsService::Instance().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "session_end");
  EXPECT_EQ(events[1].name, "session_start");
  EXPECT_EQ(std::get<std::string>(events[1].parameters[0].value), "1");
  EXPECT_EQ(std::get<std::string>(events[1].parameters[1].value), "2");
}

}  // namespace
