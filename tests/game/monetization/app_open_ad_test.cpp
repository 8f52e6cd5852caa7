/*
 * Checks when AppOpenAdManager loads, shows or holds back an app open ad, both on direct requests
 * and when the application resumes. A request without a loaded ad only loads one, so most tests
 * load first and then resume. The scripted ad view service decides whether a load is filled,
 * whether showing fails and when the ad closes, and its call counts are the main evidence. Its
 * answers take effect only after waiting for the service and stepping frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/app_open_ad_manager.h"
#include "game/monetization/firebase_manager.h"
#include "platform/adview/ad_views.h"
#include "platform/adview/app_open_ad.h"
#include "platform/analytics/analytics_service.h"
#include "platform/attribution/attribution_service.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using platform::adview::AdViewService;
using platform::adview::AppOpenAd;

class AppOpenAdTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
    // A static flag that outlives the test. Left raised, it would hold back each later app open
    // ad, so it is lowered here and again in TearDown.
    AdsManager::isShowCheckAOA = false;
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetEnabled(false);
    auto* firebase = engine::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    firebase->firebaseIsReady = true;
    engine::GameObject* object = engine::GameObject::Create("AppOpenAdManager");
    manager = object->AddComponent<AppOpenAdManager>();
    // Both ids are the same, so the tests do not depend on which one the manager picks.
    manager->AD_UNIT_ID_ANDROID = manager->AD_UNIT_ID = "aoa-unit";
    KeepOpen();
  }
  void TearDown() override {
    AdsManager::isShowCheckAOA = false;
    EngineTest::TearDown();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
  }
  // The viewer keeps an ad open until the test closes it.
  static void KeepOpen() {
    platform::adview::Script script;
    // An ad that closed at once would be gone again before a test could see isShowingAd or resume
    // on top of it.
    script.appOpenClosesAtOnce = false;
    AdViewService::Instance().SetScript(script);
  }
  static void Frames(int n = 3) {
    for (int i = 0; i < n; ++i) {
      // The service has to finish its answers before the step, so that the frame can handle them;
      // further rounds cover answers that start new work.
      AdViewService::Instance().WaitIdle();
      engine::Engine::Step(1.0f / 60.0f);
    }
  }
  static int Count(const std::string& call) { return AdViewService::Instance().CountCalls(call); }
  std::vector<std::string> AdsOpenAppEvents() const {
    std::vector<std::string> out;
    for (const auto& e : platform::AnalyticsService::Instance().events()) {
      if (e.name != "ads_open_app") continue;
      std::string line;
      // Joins the parameters in their recorded order, for example "AdsStatus=_fail;". std::get
      // throws if a parameter is not text.
      for (const auto& p : e.parameters) line += p.name + "=" + std::get<std::string>(p.value) + ";";
      out.push_back(line);
    }
    return out;
  }
  // The start-up request: no ad yet, so it only loads one.
  void LoadOne() {
    // A null callback is allowed: the request goes on without anyone to tell.
    manager->ShowAdIfAvailable(nullptr);
    Frames();
    ASSERT_TRUE(manager->IsAdAvailable());
  }

  DataManager* data = nullptr;
  AppOpenAdManager* manager = nullptr;
  engine::LogCapture log;
};

TEST_F(AppOpenAdTest, TheFirstRequestOnlyLoadsAndAResumeShowsTheLoadedAd) {
  LoadOne();
  EXPECT_EQ(Count("AppOpenAd.Load"), 1);
  // The ad that arrives is kept, not shown: the request that loaded it does not display it late.
  EXPECT_EQ(Count("AppOpenAd.Show"), 0);
  EXPECT_TRUE(log.Contains("[AOA] start load: "));

  manager->OnApplicationPause(true);
  // Coming back from the pause is what shows the ad; the other tests send just this half.
  manager->OnApplicationPause(false);
  Frames();
  EXPECT_EQ(Count("AppOpenAd.Show"), 1);
  EXPECT_TRUE(manager->isShowingAd);
  EXPECT_TRUE(log.Contains("[AOA] is show: "));
  EXPECT_EQ(AdsOpenAppEvents(), (std::vector<std::string>{"AdsStatus=_success;AdsPosition=application_pause;"}));
  // Its paid impression reaches analytics and attribution as AdMob revenue.
  auto attribution = platform::AttributionService::Instance().calls();
  // Exactly one call is expected, the revenue record, and the assertion protects the indexing
  // below.
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_EQ(attribution[0].revenue.network, "AOA");
  EXPECT_EQ(attribution[0].revenue.unit, "aoa-unit");

  // Resuming while it is on screen does nothing.
  manager->OnApplicationPause(false);
  Frames();
  EXPECT_EQ(Count("AppOpenAd.Show"), 1);
  EXPECT_EQ(Count("AppOpenAd.Load"), 1);
}

TEST_F(AppOpenAdTest, AfterACloseTheNextResumeLoadsAnotherRatherThanShowingTheClosedOne) {
  LoadOne();
  manager->OnApplicationPause(false);
  Frames();
  platform::adview::Script slow;
  slow.appOpenClosesAtOnce = false;
  // The delay opens a window in which the old ad is closed and the next has not arrived. Without
  // it the reload could be finished before the resume below.
  slow.latency = std::chrono::milliseconds(200);
  AdViewService::Instance().SetScript(slow);
  AppOpenAd::Showing()->Close();
  AdViewService::Instance().WaitIdle();  // the close arrives; the reload is still on its way
  engine::Engine::Step(1.0f / 60.0f);
  EXPECT_FALSE(manager->isShowingAd);
  // One load from LoadOne and one started by the close itself.
  EXPECT_EQ(Count("AppOpenAd.Load"), 2);

  manager->OnApplicationPause(false);
  // Checked straight after the resume: the closed ad must not be shown again.
  EXPECT_EQ(Count("AppOpenAd.Show"), 1);
  Frames();
  // The resume found nothing to show and asked for a load of its own, the third.
  EXPECT_EQ(Count("AppOpenAd.Load"), 3);
}

TEST_F(AppOpenAdTest, NothingIsShownOrLoadedWhileAMediationAdIsUnderWayOrTheSwitchIsOff) {
  LoadOne();
  // An ad is already loaded, so this flag alone is the reason that nothing is shown.
  AdsManager::isShowCheckAOA = true;
  manager->OnApplicationPause(false);
  Frames();
  EXPECT_EQ(Count("AppOpenAd.Show"), 0);
  EXPECT_EQ(Count("AppOpenAd.Load"), 1);

  AdsManager::isShowCheckAOA = false;
  data->GameConfig().isShowAOA = false;
  int called = 0;
  manager->ShowAdIfAvailable([&] { ++called; });
  manager->OnApplicationPause(false);
  Frames();
  // With the switch off the caller is still called back, exactly once, so code waiting for the ad
  // can go on.
  EXPECT_EQ(called, 1);
  EXPECT_EQ(Count("AppOpenAd.Show"), 0);
  EXPECT_EQ(Count("AppOpenAd.Load"), 1);
}

TEST_F(AppOpenAdTest, FailuresAreLoggedReportedAndFollowedByANewLoad) {
  platform::adview::Script empty;
  empty.fill = false;
  AdViewService::Instance().SetScript(empty);
  manager->ShowAdIfAvailable(nullptr);
  Frames();
  EXPECT_FALSE(manager->IsAdAvailable());
  EXPECT_TRUE(log.Contains("Failed to load the ad AOA. (reason: No fill.)"));

  platform::adview::Script failing;
  failing.appOpenShowFails = true;
  // With this script loading works and only showing fails, so LoadOne still succeeds.
  AdViewService::Instance().SetScript(failing);
  LoadOne();
  int called = 0;
  manager->ShowAdIfAvailable([&] { ++called; });
  Frames();
  // The callback also runs when the ad cannot be shown.
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "App open ad failed to open full screen content with error : "));
  // A failed show records a status without a position, and the earlier unfilled load left no event
  // of this name.
  EXPECT_EQ(AdsOpenAppEvents(), (std::vector<std::string>{"AdsStatus=_fail;"}));
  // The unfilled load, the one in LoadOne, and the one that follows the failed show.
  EXPECT_EQ(Count("AppOpenAd.Load"), 3);
}

TEST_F(AppOpenAdTest, WithoutAPlacedManagerAFreshOneStandsIn) {
  // Destroyed at once rather than at the end of a frame, so the next call finds no manager.
  engine::Object::DestroyImmediate(manager->gameObject());
  AppOpenAdManager* stand = AppOpenAdManager::Instance();
  ASSERT_NE(stand, nullptr);
  EXPECT_EQ(stand->AD_UNIT_ID, "");
  EXPECT_EQ(AppOpenAdManager::Instance(), stand);
}

}  // namespace
