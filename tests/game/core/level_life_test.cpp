/*
 * Follows a level from the event that starts it, through tutorial, hint marks and wall contacts,
 * to the release of its template. Tests start levels with Play and watch the result through
 * Listen, which records each chosen event with its payload in posts. Delays are measured in pumped
 * frames, so a test can check just before and just after a wait ends. Listeners must be registered
 * before the awaited moment, because earlier events are not recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "game/core/positions_data.h"
#include "game/core/wall.h"
#include "game/framework/event_dispatcher.h"
#include "tests/game/core/game_fixture.h"

namespace {

template <class T>
T Value(const EventPayload& payload) {
  // A payload of another type, or none, yields a default value such as 0 or an empty string. The
  // tests expect other values, so a wrong payload fails the comparison instead of crashing.
  const T* value = payload.Get<T>();
  return value ? *value : T{};
}

class LevelLifeTest : public game_testing::GameTest {
 protected:
  void Listen(EventID id) {
    // The callback writes through this, so the fixture has to be alive whenever such an event is
    // posted.
    EventDispatcher::Instance()->RegisterListener(id, EventCallback(nullptr, "probe", [this, id](const EventPayload& p) {
                                                    posts.push_back({id, p});
                                                  }));
  }
  int Posted(EventID id) const {
    int n = 0;
    for (const auto& post : posts) n += post.first == id;
    return n;
  }
  Level* Playing() const { return levels->levelInstance.get(); }
  void Play(int level) {
    // The stage is chosen first because InitLevel starts whichever stage is current. The two
    // frames let the new level appear and the old instance's destruction finish.
    data->SetCurrentStage(data->StagesAsset()->list[static_cast<size_t>(level - 1)]);
    EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
    Pump(2);
  }
  std::vector<std::pair<EventID, EventPayload>> posts;
};

TEST_F(LevelLifeTest, TheDataReadyEventStartsTheCurrentLevel) {
  WriteLevels(2);
  BuildWorld(2);
  Pump(10);
  EXPECT_FALSE(Playing());
  Listen(EventID::InitLevelInfo);
  Listen(EventID::LevelContent);
  // Ten frames and 3.8 s make 238 frames, about 3.97 s, so the 4 s wait cannot be over wherever in
  // those frames it began. The next 30 frames take it safely past the end.
  Seconds(3.8f);
  EXPECT_FALSE(Playing());  // 4 s after the remote configuration
  Seconds(0.5f);
  ASSERT_TRUE(Playing());
  EXPECT_EQ(Playing()->gameObject()->name(), "Level_1");
  EXPECT_EQ(Playing()->transform()->parent(), levels->transform());
  EXPECT_EQ(Posted(EventID::InitLevelInfo), 1);
  ASSERT_EQ(Posted(EventID::LevelContent), 1);
  for (const auto& [id, payload] : posts) {
    if (id == EventID::LevelContent) {
      EXPECT_EQ(Value<std::string>(payload), "Draw a line");
    }
  }
  EXPECT_EQ(core->currentLevel.get(), Playing());
  EXPECT_EQ(core->currentLevelData->name, "Level_1");
  // The answer picture is hidden but keeps its size.
  EXPECT_FLOAT_EQ(Playing()->drawObject->color().a, 0);
  EXPECT_FLOAT_EQ(Playing()->drawObject->bounds().size().x, 2);
}

TEST_F(LevelLifeTest, StartsAreReportedOnceEachReplaysEveryTime) {
  WriteLevels(2);
  BuildWorld(2);
  StartGame();
  Play(1);
  Play(1);
  const auto names = EventNames();
  const std::vector<std::string> levelEvents(names.begin(), names.end());
  // One start comes from StartGame and two from Play. The event carrying the level's own name is
  // sent for the first of them only.
  EXPECT_EQ(std::count(levelEvents.begin(), levelEvents.end(), "Level_start"), 3);
  EXPECT_EQ(std::count(levelEvents.begin(), levelEvents.end(), "Level_1_start"), 1);
  EXPECT_EQ(data->CurrentStage()->failCount, 0);
}

TEST_F(LevelLifeTest, AMissingTemplatePlaysTheFirstUnderItsName) {
  WriteLevels(1);
  BuildWorld(3);
  StartGame();
  engine::LogCapture log;
  Play(3);
  ASSERT_TRUE(Playing());
  EXPECT_EQ(Playing()->gameObject()->name(), "Level_1");
  // The judge works with the data of the template actually shown, while the player's selection
  // stays on level 3.
  EXPECT_EQ(core->currentLevelData->name, "Level_1");
  EXPECT_EQ(data->CurrentStage()->level, 3);
  EXPECT_TRUE(log.Contains("LEVEL 3 Level_3"));
  EXPECT_TRUE(levels->listLevel.size() == 1u);  // the fallback is not cached
  // Only one level instance remains once the frame's destroys ran.
  EXPECT_EQ(levels->transform()->childCount(), 1);
}

TEST_F(LevelLifeTest, ElevenCachedTemplatesEmptyTheCacheTenDoNot) {
  WriteLevels(11);
  BuildWorld(11);
  StartGame();
  // StartGame already cached level 1, so levels 2 to 10 bring the cache to ten.
  for (int level = 2; level <= 10; ++level) Play(level);
  Seconds(3.1f);
  EXPECT_EQ(levels->listLevel.size(), 10u);
  Play(11);
  // Emptying is delayed: right after the start all eleven are still held, and only the later wait
  // clears them.
  EXPECT_EQ(levels->listLevel.size(), 11u);
  Seconds(3.1f);
  EXPECT_TRUE(levels->listLevel.empty());
  // Clearing the cache must not take the running level with it.
  ASSERT_TRUE(Playing());
  EXPECT_EQ(Playing()->gameObject()->name(), "Level_11");
}

// Templates stay loaded while the cache holds them; once it lets them go and nothing else uses
// them, they are released with their objects, so twelve levels cost what one does.
TEST_F(LevelLifeTest, TemplatesTheCacheNoLongerHoldsAreReleased) {
  WriteLevels(12);
  BuildWorld(12);
  StartGame();
  // The baseline is taken after the same wait as the later counts, so all of them compare a
  // settled state.
  Seconds(3.1f);
  const size_t prefabsAfterOne = engine::Prefabs::loadedCount();
  const size_t objectsAfterOne = engine::Object::LiveCount();
  for (int level = 2; level <= 10; ++level) Play(level);
  Seconds(3.1f);
  ASSERT_EQ(levels->listLevel.size(), 10u);
  // Levels 2 to 10 add nine templates to the one in the baseline.
  EXPECT_EQ(engine::Prefabs::loadedCount(), prefabsAfterOne + 9) << "what the cache holds stays";
  for (const auto& cached : levels->listLevel) EXPECT_TRUE(cached);

  Play(11);
  Seconds(3.1f);  // eleven cached: the cache is emptied
  // Replaces the running Level_11, after which nothing uses the older templates. One cached
  // template and one instance remain, the same as at the baseline, so both counts must match it
  // exactly.
  Play(12);
  Seconds(3.1f);
  ASSERT_EQ(levels->listLevel.size(), 1u);
  EXPECT_EQ(engine::Prefabs::loadedCount(), prefabsAfterOne);
  EXPECT_EQ(engine::Object::LiveCount(), objectsAfterOne);
  ASSERT_TRUE(Playing());
  EXPECT_EQ(Playing()->gameObject()->name(), "Level_12");
}

TEST_F(LevelLifeTest, TheFirstPlaysOfLevelsOneAndTwoStartTheirTutorials) {
  WriteLevels(3);
  BuildWorld(3);
  Pump(10);
  Listen(EventID::ShowHint);
  Listen(EventID::ShowTutorial);
  Seconds(4.1f);
  EXPECT_EQ(Posted(EventID::ShowHint), 0);
  Seconds(0.5f);
  ASSERT_EQ(Posted(EventID::ShowHint), 1);
  // Points into the last recorded payload. It is read before Play(2), because new entries may move
  // the contents of posts.
  const PositionsData* marks = posts.back().second.Get<PositionsData>();
  ASSERT_TRUE(marks);
  ASSERT_EQ(marks->positions.size(), 2u);
  EXPECT_NEAR(marks->positions[1].y, 0.3f, 1e-4);

  Play(2);
  Seconds(0.3f);
  ASSERT_EQ(Posted(EventID::ShowTutorial), 1);
  EXPECT_EQ(Value<int>(posts.back().second), 2);

  auto& set = *data->StagesAsset();
  // Unlocking levels 2 and 3 marks levels 1 and 2 as already cleared, so neither start is a first
  // play any more.
  set.list[1]->isUnlocked = set.list[2]->isUnlocked = true;
  posts.clear();
  Play(1);
  Play(2);
  // Longer than the waits after which the hint and the tutorial appeared above, so their absence
  // means they were not posted.
  Seconds(1);
  EXPECT_EQ(Posted(EventID::ShowHint), 0);
  EXPECT_EQ(Posted(EventID::ShowTutorial), 0);
}

TEST_F(LevelLifeTest, HintMarksBlinkInAWaveAndHideWhenTheLevelIsSolved) {
  WriteLevels(2);
  BuildWorld(2);
  StartGame();
  Level* level = Playing();
  ASSERT_TRUE(level);
  ASSERT_EQ(level->hints.size(), 2u);
  EXPECT_FLOAT_EQ(level->originColor.a, 1);
  EXPECT_FLOAT_EQ(level->hints[0]->color().r, 1);
  EventDispatcher::Instance()->PostEvent(EventID::ShowHint);
  Pump(1);
  EXPECT_GT(level->hints[1]->color().a, 0.99f);  // its blink starts half a second later
  // The first mark is now near the faint end of its blink, while the second has only just begun to
  // fade.
  Seconds(0.55f);
  EXPECT_LT(level->hints[0]->color().a, 0.2f);
  EXPECT_LT(level->hints[1]->color().a, 1.0f);
  EventDispatcher::Instance()->PostEvent(EventID::FinishLevel);
  Seconds(1);
  for (const auto& mark : level->hints) EXPECT_FLOAT_EQ(mark->color().a, 0);
}

TEST_F(LevelLifeTest, WallsReportTheLineEnteringAndLeaving) {
  WriteLevels(1);
  BuildWorld(1);
  StartGame();
  Level* level = Playing();
  ASSERT_TRUE(level);
  engine::LogCapture log;
  engine::GameObject* probe = engine::GameObject::Create("LineProbe");
  probe->SetTag("Line");
  // The wall has a collider but no body, so the probe brings one. Being kinematic, it stays where
  // the test puts it instead of falling.
  probe->AddComponent<engine::Rigidbody2D>()->SetIsKinematic(true);
  probe->AddComponent<engine::CircleCollider2D>()->SetRadius(0.1f);
  // The centre of the default wall. The later position (1, -3) is far outside it, and three frames
  // after each move give the physics time to report the change.
  probe->transform()->SetPosition({-2, 3, 0});
  Pump(3);
  EXPECT_TRUE(level->lineEnterWall);
  EXPECT_TRUE(log.Contains("OnChildTriggerEnter"));
  probe->transform()->SetPosition({1, -3, 0});
  Pump(3);
  EXPECT_FALSE(level->lineEnterWall);
  EXPECT_TRUE(log.Contains("OnChildTriggerExit"));
}

}  // namespace
