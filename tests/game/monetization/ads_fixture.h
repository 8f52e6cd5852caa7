#pragma once
// A small world for the ad tests: the data manager with a user record and ten levels, the ad
// facade and the MAX adapter on one object, the mediation stand-in scripted, the local clock set.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/core/data_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/iron_helper.h"
#include "game/monetization/max_helper.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "platform/attribution/attribution_service.h"
#include "platform/mediation/test_mediation.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/support/no_backend.h"

namespace ads_testing {

using platform::TestMediation;

inline constexpr const char* kInterUnit = "inter-unit";
inline constexpr const char* kRewardUnit = "reward-unit";
inline constexpr float kFrame = 1.0f / 60.0f;

class AdsTest : public engine::testing::EngineTest {
 public:
  void SetUp() override {
    EngineTest::SetUp();
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
    platform::adview::AdViewService::Instance().Reset();
    sdk().Reset();
    AdsManager::ResetState();
    MaxHelper::ResetState();
    IronHelper::ResetStatics();
    engine::LocalClock::Set(engine::LocalClock::FromDate(2026, 3, 14, 12));
    // The ad logs start the game's SDK bridge, which needs no backend here.
    testing_support::PointSdkAtNoBackend();

    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetEnabled(false);  // no save file, no remote configuration
    data->setGameData(GameData{});
    std::vector<StageData> stages;
    for (int i = 1; i <= 10; ++i) {
      StageData s;
      s.name = s.id = "Level_" + std::to_string(i);
      s.index = i - 1;
      s.level = i;
      s.isUnlocked = true;
      stages.push_back(s);
    }
    data->stagesAsset2 = std::make_shared<StagesAsset>(stages);
    data->typeMap = 2;
    SetLevel(6);
  }
  void TearDown() override {
    EngineTest::TearDown();
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
    platform::adview::AdViewService::Instance().Reset();
    sdk().Reset();
    AdsManager::ResetState();
    MaxHelper::ResetState();
    IronHelper::ResetStatics();
    qev::DomainHelper::ResetToBuiltIn();
  }

  static TestMediation& sdk() { return TestMediation::Instance(); }

  void SetLevel(int level) {
    for (const auto& item : data->stagesAsset2->list) {
      if (item->level == level) data->SetCurrentStage(item);
    }
  }

  // The facade and the adapter on an object that wakes once they are set up.
  void MakeAds(AdMobile network = AdMobile::MAX, bool initAtStart = false) {
    engine::GameObject* go = engine::GameObject::Create("AdsManager");
    go->SetActive(false);
    ads = go->AddComponent<AdsManager>();
    ads->adNetWork = network;
    ads->initAtStart = initAtStart;
    max = go->AddComponent<MaxHelper>();
    max->sdkKey = "test-sdk-key";
    max->interIdANDROID = kInterUnit;
    max->rewardIdANDROID = kRewardUnit;
    go->SetActive(true);
  }

  // Frames of game time.
  static void Seconds(double seconds) {
    const int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      sdk().WaitIdle();
      engine::Engine::Step(kFrame);
    }
    sdk().WaitIdle();
  }

  // The network started through the first frame and the whole set-up chain run: both kinds loaded.
  void StartMax() {
    MakeAds(AdMobile::MAX, true);
    Seconds(1.0 + 4.2);
    ASSERT_TRUE(AdsManager::isInit);
    ASSERT_TRUE(MaxHelper::InterIsReady);
    ASSERT_TRUE(MaxHelper::RewardIsReady);
  }

  // A result callback that keeps what it heard.
  struct Results {
    std::vector<AdEvent> events;
    std::function<void(AdEvent)> callback() {
      return [this](AdEvent e) { events.push_back(e); };
    }
    std::optional<AdEvent> last() const { return events.empty() ? std::nullopt : std::optional<AdEvent>(events.back()); }
  };

  std::vector<std::string> AnalyticsNames() const {
    std::vector<std::string> names;
    for (const auto& e : platform::AnalyticsService::Instance().events()) names.push_back(e.name);
    return names;
  }
  // The stand-in's records of one call or event, as their times.
  std::vector<double> TimesOf(const std::string& name) const {
    std::vector<double> times;
    for (const auto& r : sdk().records()) {
      if (r.value("call", "") == name || r.value("event", "") == name) times.push_back(r["time"].get<double>());
    }
    return times;
  }

  DataManager* data = nullptr;
  AdsManager* ads = nullptr;
  MaxHelper* max = nullptr;
  engine::LogCapture log;
};

}  // namespace ads_testing
