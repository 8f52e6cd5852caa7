// The game scene's art in memory: a returning player's start rasterises what the game screen shows,
// not the first-run screens, and the cached templates of levels no longer on screen keep little of
// their pixels.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "game/core/data_manager.h"
#include "game/core/level_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/firebase_manager.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/core/scene_driver.h"

namespace {

using game_testing::SceneDriver;
using platform::AnalyticsService;

class ArtMemoryTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnalyticsService::Instance().Reset();
    AnalyticsService::Script script;
    script.remote = {{"type_map", "1"}};
    AnalyticsService::Instance().SetScript(script);
    SceneDriver::Prepare();
    SceneDriver::SkipFirstRun();
    SceneDriver::Load();
    for (int i = 0; i < 20 && !(DataManager::Instance()->isSetupRemoteConfig && !FirebaseManager::OnDataLoaded); ++i) SceneDriver::Pump(1);
    engine::Engine::Step(4.0f);  // the prescribed wait
    for (int i = 0; i < 20 && !(Levels() && Levels()->levelInstance); ++i) SceneDriver::Pump(1);
  }
  void TearDown() override {
    AnalyticsService::Instance().Reset();
    EngineTest::TearDown();
  }
  static LevelManager* Levels() { return engine::Object::FindObjectOfType<LevelManager>(); }
  static bool Rasterised(const std::string& path) {
    auto texture = engine::Resources::LoadTexture(path);
    return texture && texture->pixelsResident();
  }
  // Bytes of the level's art once rasterised, and of what of it is in memory.
  static std::pair<size_t, size_t> LevelArtBytes(int level) {
    size_t all = 0, resident = 0;
    for (const char* file : {"background", "scene_1_0", "answer", "hint"}) {
      auto texture = engine::Resources::LoadTexture("Art/Level_" + std::to_string(level) + "/" + file);
      if (!texture) continue;
      const size_t bytes = static_cast<size_t>(texture->width()) * static_cast<size_t>(texture->height()) * 4;
      all += bytes;
      if (texture->pixelsResident()) resident += bytes;
    }
    return {all, resident};
  }
};

TEST_F(ArtMemoryTest, AReturningPlayersStartRasterisesTheGameScreenNotTheFirstRunScreens) {
  ASSERT_TRUE(Levels() && Levels()->levelInstance);
  EXPECT_TRUE(Rasterised("Art/Game/background"));
  EXPECT_TRUE(Rasterised("Art/Level_1/background"));
  EXPECT_TRUE(Rasterised("Art/UI/icon_hint"));
  for (const char* firstRun : {"Art/UI/flag_1", "Art/UI/flag_6", "Art/UI/country_bg", "Art/UI/country_bg_select"}) {
    EXPECT_FALSE(Rasterised(firstRun)) << firstRun;
  }
}

TEST_F(ArtMemoryTest, CachedLevelsNoLongerOnScreenKeepAtMostEightMegabytesOfPixels) {
  DataManager* data = DataManager::Instance();
  constexpr int kLast = 10;  // ten templates: the cache keeps them all
  for (int level = 2; level <= kLast; ++level) {
    data->SetCurrentStage(data->StagesAsset()->list[static_cast<size_t>(level - 1)]);
    EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
    SceneDriver::Pump(2);
    SceneDriver::Seconds(3.1f);  // the template cache's check, which looks for unused assets
  }
  ASSERT_EQ(Levels()->listLevel.size(), static_cast<size_t>(kLast));
  // The level before was still drawn on the frame that replaced it: it counts as used on that look.
  size_t cached = 0, kept = 0;
  for (int level = 1; level < kLast - 1; ++level) {
    const auto [all, resident] = LevelArtBytes(level);
    cached += all;
    kept += resident;
  }
  EXPECT_GT(cached, size_t{12} << 20) << "what the cached levels' art would hold";
  EXPECT_LE(kept, size_t{8} << 20);
  const auto [all, resident] = LevelArtBytes(kLast);
  EXPECT_EQ(resident, all) << "the level on screen keeps all of its art";
}

}  // namespace
