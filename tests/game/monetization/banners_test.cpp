/*
 * Drives the bottom banner (AdmobManager) and the loading banner (BannerLoading) against an ad
 * view service that records calls and plays scripted answers. The fixture gives the two managers
 * distinct unit ids, so a recorded call can be traced to its banner. Frames alternates between
 * letting the service go idle and stepping the engine, which is how answers reach the managers.
 * The tests then read the service's call list, the state of the view, the notice count and the
 * analytics and attribution records. The services are shared by the whole process, so they are
 * reset around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/banner_loading.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "platform/attribution/attribution_service.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using platform::adview::AdViewService;

class BannersTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
    // Static counters outlive the managers, so a count left by an earlier test would break the
    // check for exactly one show.
    AdmobManager::coutBannerInit = AdmobManager::coutBannerShow = 0;
    admob = engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
    admob->BANNERId = "unit-bottom";
    loading = engine::GameObject::Create("BannerLoading")->AddComponent<BannerLoading>();
    loading->BANNERId = "unit-loading";
    EventDispatcher::Instance()->RegisterListener(EventID::OnOpenCollapible,
                                                  EventCallback(nullptr, "notices", [this](const EventPayload&) { ++notices; }));
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The resets come after the engine teardown, so calls made while the managers are being
    // destroyed are wiped as well.
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
  }
  static int Loads(const std::string& unit) {
    int n = 0;
    for (auto& c : AdViewService::Instance().calls()) n += c.call == "BannerView.LoadAd" && c.unit == unit ? 1 : 0;
    return n;
  }
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    // The wait comes before the step, so answers to the previous frame's requests are queued by
    // the time the engine runs. At the default dt, 60 frames make one second of game time.
    for (int i = 0; i < n; ++i) {
      AdViewService::Instance().WaitIdle();
      engine::Engine::Step(dt);
    }
  }
  // Started as the mediation set-up starts it; the first ad expands, the player collapses it.
  void StartAndCollapse() {
    // LoadBannerAd creates the view but requests no ad while this flag is false, so it is raised
    // by hand for the first load. The expanded ad lowers it and the tap that collapses the ad
    // raises it again.
    admob->isCloseCollap = true;
    admob->LoadBannerAd();
    Frames(2);
    ASSERT_FALSE(admob->isCloseCollap) << "expanded";
    admob->bannerView()->Tap();
    Frames(2);
    ASSERT_TRUE(admob->isCloseCollap) << "collapsed";
  }

  AdmobManager* admob = nullptr;
  BannerLoading* loading = nullptr;
  int notices = 0;
};

TEST_F(BannersTest, NotStartedOrSwitchedOffTheBannerIsCreatedButNotRequested) {
  admob->LoadBannerAd();
  EXPECT_TRUE(admob->IsAdAvailable());
  EXPECT_EQ(Loads("unit-bottom"), 0) << "not collapsed yet";

  DataManager* data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
  data->SetEnabled(false);
  data->GameConfig().isShowBanner = false;
  // With the flag raised, the config switch is what holds the bottom banner's request back, so the
  // zero count below tests the switch.
  admob->isCloseCollap = true;
  admob->LoadBannerAd();
  loading->LoadBannerAd();
  EXPECT_TRUE(loading->IsAdAvailable());
  EXPECT_EQ(Loads("unit-bottom") + Loads("unit-loading"), 0);
}

TEST_F(BannersTest, ExpandingAndCollapsingPostTheSharedKeyTwice) {
  StartAndCollapse();
  EXPECT_EQ(notices, 2) << "one key for open and close";
  EXPECT_EQ(AdmobManager::coutBannerShow, 1);
  const auto calls = AdViewService::Instance().calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[1].call, "BannerView.LoadAd");
  EXPECT_EQ(calls[1].args.at("collapsible"), "bottom");
}

TEST_F(BannersTest, ACollapsedBannerReloadsEveryThirtySecondsOfGameTimeUnlessTheListIsOpen) {
  StartAndCollapse();
  const int first = Loads("unit-bottom");
  // 29 s and then 62 frames come to a little over 30 s after the collapse, so the two checks
  // bracket the 30 s mark.
  Frames(29 * 60);
  EXPECT_EQ(Loads("unit-bottom"), first);
  Frames(62);
  EXPECT_EQ(Loads("unit-bottom"), first + 1) << "30 s after the collapse";
  // The reload expands again; collapse it and open the level list 10 s in.
  admob->bannerView()->Tap();
  Frames(2);
  Frames(10 * 60);
  admob->m_IsOpenPopupLevel = true;
  // About 20 s are left here: 30 s less the 10 s just played. The last wait is computed from this
  // value, roughly 20 * 60 + 2 = 1202 frames, so it does not depend on the exact fraction used up
  // so far.
  const float left = admob->collapCapTime;
  Frames(60 * 60);
  EXPECT_EQ(admob->collapCapTime, left) << "the countdown stands still";
  admob->LoadBannerAd();
  EXPECT_EQ(Loads("unit-bottom"), first + 1) << "no request while the list is open";
  admob->m_IsOpenPopupLevel = false;
  engine::Time::SetTimeScale(0);  // a full-screen ad: no game time passes
  Frames(40 * 60);
  EXPECT_EQ(Loads("unit-bottom"), first + 1);
  engine::Time::SetTimeScale(1);
  Frames(static_cast<int>(std::ceil(left * 60)) + 2);
  EXPECT_EQ(Loads("unit-bottom"), first + 2) << "the rest of the countdown after the list closed";
}

TEST_F(BannersTest, PaidImpressionsOfBothBannersReachAnalyticsAndAttributionInTheAdsCurrency) {
  platform::adview::Script script;
  script.paidMicros = 1234567;
  script.currency = "EUR";
  AdViewService::Instance().SetScript(script);
  StartAndCollapse();
  loading->LoadBannerAd();
  Frames(2);
  loading->ShowBanner();
  Frames(2);
  platform::AnalyticsService::Instance().WaitIdle();
  std::vector<std::string> units;
  for (auto& e : platform::AnalyticsService::Instance().events()) {
    if (e.name != "ad_impression") continue;
    std::map<std::string, platform::ParameterValue> p;
    for (auto& param : e.parameters) p[param.name] = param.value;
    EXPECT_EQ(std::get<std::string>(p["ad_format"]), "BANNER");
    EXPECT_EQ(std::get<std::string>(p["currency"]), "EUR");
    // 1234567 fits a float exactly, but the quotient is not the double 1.234567. Doing the same
    // float division and widening it afterwards allows an exact comparison.
    EXPECT_EQ(std::get<double>(p["value"]), static_cast<double>(1234567.0f / 1000000.0f)) << "micros / 1000000 in single precision";
    units.push_back(std::get<std::string>(p["ad_unit_name"]));
  }
  // Comparing whole lists checks order and count too: a duplicate impression or one from the wrong
  // unit would fail here.
  EXPECT_EQ(units, (std::vector<std::string>{"unit-bottom", "unit-loading"}));

  platform::AttributionService::Instance().WaitIdle();
  std::vector<std::string> attributed;
  for (auto& c : platform::AttributionService::Instance().calls()) {
    if (c.kind != "ad_revenue") continue;
    EXPECT_EQ(c.revenue.source, "admob_sdk");
    EXPECT_EQ(c.revenue.currency, "EUR");
    EXPECT_EQ(c.revenue.network, "BANNER");
    EXPECT_EQ(c.revenue.revenue, static_cast<double>(1234567.0f / 1000000.0f));
    attributed.push_back(c.revenue.unit);
  }
  EXPECT_EQ(attributed, units) << "one attribution record per paid impression";
}

TEST_F(BannersTest, TheLoadingBannerLoadsHiddenAndIsHiddenAgainWithTheLoadingCover) {
  loading->ShowBanner();  // no view yet: this loads it
  Frames(2);
  auto view = loading->bannerView();
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->loaded());
  EXPECT_FALSE(view->visible()) << "a loaded loading banner is hidden at once";

  loading->ShowBanner();  // an interstitial closed
  Frames(1);
  EXPECT_TRUE(view->visible());
  // With scaled time stopped, the hide has to come from an unscaled timer. The two extra frames
  // cover the rounding of the duration into frames.
  engine::Time::SetTimeScale(0);
  Frames(static_cast<int>(loading->showDuration * 60) + 2);
  EXPECT_FALSE(view->visible()) << "gone after the loading cover's time, on unscaled time";
}

TEST_F(BannersTest, OnceTheUserRemovedAdsNeitherBannerAsksForOrShowsAnAd) {
  DataManager* data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
  data->SetEnabled(false);
  data->setGameData(GameData{});
  AdsManager* ads = engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
  ads->initAtStart = false;
  // The loading banner was loaded, hidden, before the user removed ads.
  loading->LoadBannerAd();
  Frames(2);
  auto view = loading->bannerView();
  ASSERT_TRUE(view && view->loaded());
  data->UserData()->SetIsRemovedAds(true);

  loading->ShowBanner();  // an interstitial closed
  Frames(2);
  EXPECT_FALSE(view->visible());
  loading->LoadBannerAd();
  admob->isCloseCollap = true;
  admob->LoadBannerAd();
  Frames(2);
  EXPECT_EQ(Loads("unit-loading"), 1) << "only the load from before";
  EXPECT_EQ(Loads("unit-bottom"), 0);
}

TEST_F(BannersTest, AnswersForADestroyedManagerAreDropped) {
  admob->isCloseCollap = true;
  admob->LoadBannerAd();
  // Fetched now, because the manager that hands out the view is gone by the time destroyed() is
  // checked.
  auto view = admob->bannerView();
  AdViewService::Instance().WaitIdle();  // the answers wait in the main-thread queue
  // The answers are already queued, so the frames that follow would deliver them to a dead manager
  // if they were not dropped.
  engine::Object::DestroyImmediate(admob->gameObject());
  Frames(3);
  EXPECT_TRUE(view->destroyed());
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(AdmobManager::Instance(), nullptr);
}

}  // namespace
