/*
 * Runs the ad helpers, mostly MAX and mostly through AdsManager, against a mediation SDK whose
 * fills, delays and viewers are scripted, and checks calls and results at given moments. Seconds
 * moves time on, TimesOf and Count read what the SDK recorded, and Results collects what the
 * caller was told. Much of the state is static: currentEvent, the time scale, the isShowCheckAOA
 * flag that holds the app-open ad back, and the canShowInter cooldown gate. The tests watch how
 * showing, clicking, closing and failing move these, so a script has to be set before the load or
 * show it is meant to shape.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/prefs.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/app_open_ad_manager.h"
#include "tests/game/monetization/ads_fixture.h"

namespace {

using ads_testing::AdsTest;
using ads_testing::kInterUnit;
using ads_testing::kRewardUnit;
using platform::TestMediation;

class MaxHelperTest : public AdsTest {
 public:
  // The retry line of a rewarded load prints this code, so another number would break the log text
  // expected further down.
  static TestMediation::LoadOutcome NoFill() {
    TestMediation::LoadOutcome outcome;
    outcome.fill = false;
    outcome.errorCode = 204;
    return outcome;
  }
  static int BannerLoads() { return platform::adview::AdViewService::Instance().CountCalls("BannerView.LoadAd"); }
  // Times are seconds counted from the display. Viewer(2.0, true, 1.0) earns the reward at 1 s and
  // closes at 2 s; with watchToReward false the ad closes without a reward.
  static TestMediation::Viewer Viewer(double closeAfter, bool watchToReward = true, double rewardAfter = 1) {
    TestMediation::Viewer viewer;
    viewer.closeAfter = closeAfter;
    viewer.watchToReward = watchToReward;
    viewer.rewardAfter = rewardAfter;
    return viewer;
  }
};

TEST_F(MaxHelperTest, TheNetworkStartsOnceAndEachEventIsHandledOnce) {
  MakeAds(AdMobile::MAX, true);  // the first frame starts it
  Seconds(0.5);
  // Init is asked again at 0.5 s and at 3.5 s, on top of the start by the first frame. A second
  // start or a second set of event handlers would show below as a doubled SDK call, impression or
  // revenue record.
  AdsManager::Init();  // the remote configuration's readiness asks again
  Seconds(3);
  AdsManager::Init();
  Seconds(3);
  EXPECT_EQ(sdk().Count("InitializeSdk"), 1u);
  EXPECT_EQ(sdk().Count("SdkInitialized"), 1u);
  ASSERT_TRUE(AdsManager::isInit);
  EXPECT_TRUE(max->isInit);

  Results results;
  AdsManager::ShowVideoReward(results.callback(), "hint_6", "6");
  Seconds(2.5);
  EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::Success});
  int impressions = 0;
  for (const auto& name : AnalyticsNames()) impressions += name == "ad_impression";
  EXPECT_EQ(impressions, 1);
  platform::AttributionService::Instance().WaitIdle();
  int revenues = 0;
  for (const auto& call : platform::AttributionService::Instance().calls()) revenues += call.kind == "ad_revenue";
  EXPECT_EQ(revenues, 1);
}

TEST_F(MaxHelperTest, AStartThatThrowsIsLoggedAndMayBeTriedAgain) {
  TestMediation::Script script;
  script.init.fails = true;
  script.init.failure = "no configuration";
  sdk().SetScript(script);
  MakeAds(AdMobile::MAX);
  AdsManager::Init();
  Seconds(1.2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[MAX]: Init: no configuration"));
  EXPECT_FALSE(AdsManager::isInit);
  script.init.fails = false;
  sdk().SetScript(script);
  // The failed start must not leave anything behind that marks a start as made or in progress.
  // Otherwise this call would be ignored like a repeated Init, and the count would stay at 1.
  AdsManager::Init();
  Seconds(1.2);
  EXPECT_EQ(sdk().Count("InitializeSdk"), 2u);
  EXPECT_TRUE(AdsManager::isInit);
}

TEST_F(MaxHelperTest, TheReadyChainRunsItsSetUpsOneToFourSecondsAfterReady) {
  for (const bool introDone : {true, false}) {
    SCOPED_TRACE(introDone ? "intro done" : "intro not done");
    TearDown();
    SetUp();
    if (introDone) engine::Prefs::SetInt("FistOpen", 1);
    TestMediation::Script script;
    // Ready comes at 1.5 s: the SDK is started 1 s after Init, and this delay adds 0.5 s. The
    // chain then loads the rewarded video at 2.5 s and the interstitial at 5.5 s, both inside the
    // 7 s below.
    script.init.delay = 0.5;
    sdk().SetScript(script);
    engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
    MakeAds(AdMobile::MAX);
    AdsManager::Init();
    Seconds(7);

    const double ready = TimesOf("SdkInitialized").at(0);
    EXPECT_NEAR(ready, 1.5, 0.05);
    EXPECT_NEAR(TimesOf("LoadRewardedAd").at(0) - ready, 1.0, 0.05);
    EXPECT_NEAR(TimesOf("LoadInterstitial").at(0) - ready, 4.0, 0.05);
    EXPECT_EQ(BannerLoads() > 0, introDone);
    EXPECT_TRUE(log.Contains("[MAX]: RewardInit"));
    EXPECT_TRUE(log.Contains("[MAX]: InterInit"));
    platform::AttributionService::Instance().WaitIdle();
    EXPECT_EQ(platform::AttributionService::Instance().initCount(), 1);
  }
}

TEST_F(MaxHelperTest, ReadyChainBannerAndAttributionWaitTheirTurn) {
  engine::Prefs::SetInt("FistOpen", 1);
  engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();
  MakeAds(AdMobile::MAX);
  AdsManager::Init();
  // Up to 2.9 s after ready no banner may load, though attribution has started by then. The next
  // 0.2 s pass the 3 s mark, which puts the banner between the rewarded load at 1 s and the
  // interstitial at 4 s.
  Seconds(1.0 + 2.9);  // ready at 1 s
  EXPECT_EQ(BannerLoads(), 0);
  platform::AttributionService::Instance().WaitIdle();
  EXPECT_EQ(platform::AttributionService::Instance().initCount(), 1);
  Seconds(0.2);
  EXPECT_EQ(BannerLoads(), 1);
}

TEST_F(MaxHelperTest, LoadFailuresRetryThreeTimesThreeSecondsApart) {
  struct Kind {
    const char* name;
    const char* unit;
    const char* loadCall;
    std::function<void(MaxHelper*)> init;
    const char* line;  // the retry line before its count
  };
  const std::vector<Kind> kinds = {
      {"interstitial", kInterUnit, "LoadInterstitial", [](MaxHelper* m) { m->InterInit(); },
       "[MAX] InterOnLoadFailed inter-unit re-trying in 3 seconds "},
      {"rewarded", kRewardUnit, "LoadRewardedAd", [](MaxHelper* m) { m->RewardInit(); },
       "[MAX] RewardOnLoadFailed reward-unit rewardIsReady: False ErrorInfo(code: 204, message: No Fill) re-trying in 3 seconds count "},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    TearDown();
    SetUp();
    TestMediation::Script script;
    // One load and three retries use four of the six failures. With the spare ones a fifth load
    // would fail too, and keep to the same pattern, instead of filling. Loads come at 0, 3, 6 and
    // 9 s, so 20 s leave ample time for a surplus one to show.
    script.loads[kind.unit] = {NoFill(), NoFill(), NoFill(), NoFill(), NoFill(), NoFill()};
    sdk().SetScript(script);
    MakeAds(AdMobile::MAX);
    // Init is not called here, so the tag that the expected lines begin with is set by hand.
    MaxHelper::TAG = "[MAX] ";
    kind.init(max);
    Seconds(20);
    const std::vector<double> loads = TimesOf(kind.loadCall);
    ASSERT_EQ(loads.size(), 4u);
    for (size_t i = 1; i < loads.size(); ++i) EXPECT_NEAR(loads[i] - loads[i - 1], 3.0, 0.05);
    // The printed count is the number of retries already made: the first failure logs 0/3, and the
    // fourth has no retry left, so no 3/3 line appears.
    for (const char* count : {"0/3", "1/3", "2/3"}) EXPECT_EQ(log.Count(std::string(kind.line) + count), 1u) << count;
    EXPECT_EQ(log.Count(std::string(kind.line) + "3/3"), 0u);
    EXPECT_EQ(AdsManager::currentEvent, AdEvent::Fail);
  }

  // Offline a load records NotInternet and nothing is retried.
  TearDown();
  SetUp();
  MakeAds(AdMobile::MAX);
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  max->InterInit();
  max->RewardInit();
  Seconds(10);
  EXPECT_EQ(sdk().Count("LoadInterstitial") + sdk().Count("LoadRewardedAd"), 0u);
  EXPECT_EQ(AdsManager::currentEvent, AdEvent::NotInternet);
}

TEST_F(MaxHelperTest, AReadyRewardedVideoShowsTheIntrosSkipOnlyWhileTheIntroIsOnAndSkipIsSwitchedOn) {
  struct Case {
    const char* name;
    bool introOn;
    bool skipSwitch;
    bool shown;
  };
  const Case cases[] = {
      {"intro on, switch on", true, true, true},
      {"intro off", false, true, false},
      {"switch off", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    data->gameConfig.isShowSkipIntro = c.skipSwitch;
    engine::GameObject* intro = engine::GameObject::Create("Intro");
    engine::GameObject* skip = engine::GameObject::Create("btnSkip");
    // Starts hidden, so an active button must come from the filled load. Both objects are handed
    // over before RewardInit because the ad fills within 0.1 s.
    skip->SetActive(false);
    intro->SetActive(c.introOn);
    MakeAds(AdMobile::MAX);
    max->objIntro = intro;
    max->objSkip = skip;
    max->RewardInit();
    Seconds(0.1);
    ASSERT_TRUE(MaxHelper::RewardIsReady);
    EXPECT_EQ(skip->activeSelf(), c.shown);
  }
}

TEST_F(MaxHelperTest, ShowsWaitForReadinessInQuarterSecondPolls) {
  struct Case {
    const char* name;
    bool rewarded;
    double fillLatency;  // of the first load; below 0: already loaded
    std::optional<double> shownAfter;  // when the show reaches the SDK
    double reportAfter;                // when the caller hears
    AdEvent expected;
  };
  // Polls fall on multiples of 0.25 s. A fill after 1.1 s is noticed at 1.25 s, and the reward 1 s
  // later gives 2.25 s. Without a fill the maximum wait decides: 3.0 / 0.25 = 12 polls for the
  // rewarded video and 1.0 / 0.25 = 4 for the interstitial.
  const std::vector<Case> cases = {
      {"rewarded already loaded", true, -1, 0.0, 1.0, AdEvent::Success},
      {"rewarded loaded during the wait", true, 1.1, 1.25, 2.25, AdEvent::Success},
      {"rewarded never loaded: 12 polls", true, 100, std::nullopt, 3.0, AdEvent::NotAvailable},
      {"interstitial never loaded: 4 polls", false, 100, std::nullopt, 1.0, AdEvent::NotAvailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TestMediation::Script script;
    script.load.latency = c.fillLatency < 0 ? 0 : c.fillLatency;
    script.viewer = Viewer(2.0, true, 1.0);
    sdk().SetScript(script);
    MakeAds(AdMobile::MAX);
    c.rewarded ? max->RewardInit() : max->InterInit();
    if (c.fillLatency < 0) Seconds(0.1);
    // Set to a value other than zero on purpose: a show that finds no ad puts the retry count back
    // to 0, so the load it asks for has its full set of retries.
    MaxHelper::RewardCountTry = 2;
    MaxHelper::InterCountTry = 2;

    Results results;
    const double start = sdk().now();
    if (c.rewarded) MaxHelper::ShowRewarded(results.callback(), "hint_6", "6", 3.0f);
    else MaxHelper::ShowInterstitial(results.callback(), "level_6", "6", 1.0f);
    // The caller's results are read 0.1 s before and 0.1 s after the expected moment, so a report
    // that is early or late by more than that fails.
    Seconds(c.reportAfter - 0.1);
    EXPECT_TRUE(results.events.empty());
    Seconds(0.2);
    EXPECT_EQ(results.events, std::vector<AdEvent>{c.expected});
    const std::vector<double> shows = TimesOf(c.rewarded ? "ShowRewardedAd" : "ShowInterstitial");
    if (c.shownAfter) {
      ASSERT_EQ(shows.size(), 1u);
      EXPECT_NEAR(shows[0] - start, *c.shownAfter, 0.05);
    } else {
      EXPECT_TRUE(shows.empty());
      EXPECT_EQ(c.rewarded ? MaxHelper::RewardCountTry : MaxHelper::InterCountTry, 0);
      EXPECT_FALSE(AdsManager::isShowCheckAOA);
      EXPECT_EQ(AdsManager::currentEvent, AdEvent::Load);  // a load was asked for at once
    }
  }
}

TEST_F(MaxHelperTest, TheRewardReachesTheCallerOnTheMainThreadAfterItsStatus) {
  TestMediation::Script script;
  // SDK events arrive on a background thread here, so the order and the thread id checked below
  // depend on the helper passing them on to the main thread.
  script.delivery = TestMediation::Delivery::Background;
  script.viewer = Viewer(2.0, true, 1.0);
  sdk().SetScript(script);
  StartMax();

  std::vector<std::string> order;
  AdsManager::OnStateChanged.Add([&](AdType type, AdEvent event, const std::string&, const std::string&) {
    if (type == AdType::VideoReward && event == AdEvent::Success) order.push_back("status");
  });
  // A default-constructed id matches no running thread, so the comparison below also fails if the
  // callback does not run.
  std::thread::id callbackThread;
  AdsManager::ShowVideoReward(
      [&](AdEvent event) {
        callbackThread = std::this_thread::get_id();
        order.push_back(event == AdEvent::Success ? "callback" : "other");
      },
      "hint_6", "6");
  Seconds(0.5);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(AdsManager::isShowCheckAOA);
  Seconds(2.0);
  EXPECT_EQ(order, (std::vector<std::string>{"status", "callback"}));
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Seconds(1.1);
  EXPECT_FALSE(AdsManager::isShowCheckAOA);
  EXPECT_TRUE(log.Contains("Rewarded ad displayed"));
}

TEST_F(MaxHelperTest, ARewardedVideoClosedEarlyReportsCancelAndForgetsTheCaller) {
  StartMax();
  // The viewer closes before the reward; the reload after the close fails, and so do its retries.
  TestMediation::Script script;
  // Set after StartMax, so this viewer gets the video that is already loaded, while the four
  // failures go to the reload and its three retries. None of those failures may reach the caller,
  // who has already had its Cancel.
  script.viewers = {Viewer(0.5, false)};
  script.loads[kRewardUnit] = {NoFill(), NoFill(), NoFill(), NoFill()};
  sdk().SetScript(script);

  Results results;
  AdsManager::ShowVideoReward(results.callback(), "hint_6", "6");
  Seconds(15);
  EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::Cancel});
  EXPECT_EQ(max->onRewardShowSuccess, nullptr);
  EXPECT_FALSE(AdsManager::isShowCheckAOA);
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(MaxHelperTest, AFailedDisplayReportsFailAndLetsTheAppOpenAdBack) {
  TestMediation::Viewer broken;
  broken.displayFails = true;
  TestMediation::Script script;
  script.viewers = {broken};
  sdk().SetScript(script);
  StartMax();
  Results results;
  AdsManager::ShowVideoReward(results.callback(), "hint_6", "6");
  Seconds(0.2);
  EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::Fail});
  // A failed display has to undo what the show set up, with the flag down and time running, or the
  // game would stay stopped with no ad to close.
  EXPECT_FALSE(AdsManager::isShowCheckAOA);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(MaxHelper::RewardIsReady);
}

TEST_F(MaxHelperTest, WhileAFullScreenAdIsOnScreenANewRequestAnswersNotAvailableAndChangesNothing) {
  using Request = std::function<void(Results&)>;
  const Request rewarded = [](Results& r) { AdsManager::ShowVideoReward(r.callback(), "hint_6", "6"); };
  const Request interstitial = [](Results& r) { AdsManager::ShowInterstitial(r.callback(), "level_6", "6"); };
  const Request wanted = [](Results& r) { AdsManager::ShowInterstitial(r.callback(), "level_6", "6", true); };
  // These two requests go to MaxHelper directly, so the refusal has to be made there as well and
  // not just in AdsManager.
  const Request adapterRewarded = [](Results& r) { MaxHelper::ShowRewardedDoNotWait(r.callback(), "hint_6", "6"); };
  const Request adapterInterstitial = [](Results& r) { MaxHelper::ShowInterstitialDoNotWait(r.callback(), "level_6", "6"); };
  struct Case {
    const char* name;
    bool firstRewarded;
  };
  for (const Case c : {Case{"rewarded video on screen", true}, Case{"interstitial on screen", false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TestMediation::Script script;
    // The reward falls at 2 s and the close at 3 s. The requests below are finished by about 0.9
    // s, so they meet the ad well before either.
    script.viewer = Viewer(3.0, true, 2.0);
    sdk().SetScript(script);
    StartMax();
    AdsManager::canShowInter = true;
    Results first;
    (c.firstRewarded ? rewarded : interstitial)(first);
    Seconds(0.2);
    ASSERT_EQ(engine::Time::timeScale(), 0) << "on screen";
    // Both kinds have an ad ready again, so nothing but the ad on screen stands in the way.
    max->RewardLoad();
    max->InterLoad();
    Seconds(0.1);
    ASSERT_TRUE(MaxHelper::RewardIsReady && MaxHelper::InterIsReady);
    AdsManager::canShowInter = true;  // the cooldown is over too
    const size_t shows = sdk().Count("ShowRewardedAd") + sdk().Count("ShowInterstitial");
    const AdEvent status = AdsManager::currentEvent;
    // Records whether the first caller's callback is still held. A refused request must neither
    // replace nor clear it, or the reward would reach the wrong caller or nobody.
    const bool pending = max->onRewardShowSuccess != nullptr;

    // The rewarded request comes round again at the end, to show that five refusals in a row leave
    // the guard in place.
    for (const Request& second : {rewarded, interstitial, wanted, adapterRewarded, adapterInterstitial, rewarded}) {
      Results results;
      second(results);
      EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::NotAvailable}) << "answered at once";
      Seconds(0.1);
    }
    EXPECT_EQ(sdk().Count("ShowRewardedAd") + sdk().Count("ShowInterstitial"), shows);
    EXPECT_TRUE(AdsManager::isShowCheckAOA) << "the app-open ad stays away";
    EXPECT_TRUE(AdsManager::canShowInter);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(AdsManager::currentEvent, status);
    EXPECT_EQ(max->onRewardShowSuccess != nullptr, pending);

    Seconds(3.0);
    EXPECT_EQ(first.events, std::vector<AdEvent>{AdEvent::Success});
    EXPECT_FALSE(log.Contains("onRewardShowSuccess is null"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    Results after;
    rewarded(after);
    Seconds(0.2);
    EXPECT_EQ(sdk().Count("ShowRewardedAd") + sdk().Count("ShowInterstitial"), shows + 1) << "closed, the next one shows";
  }
}

TEST_F(MaxHelperTest, TwoRequestsWaitingForOneAdShowItOnce) {
  TestMediation::Script script;
  script.load.latency = 1.0;
  script.viewer = Viewer(2.0, true, 1.0);
  sdk().SetScript(script);
  MakeAds(AdMobile::MAX);
  max->RewardInit();
  Results first, second;
  // Both requests wait for the load that fills at 1 s. The first to see it takes the ad, and the
  // other finds an ad on screen and is answered NotAvailable right then, not after its full 3 s.
  MaxHelper::ShowRewarded(first.callback(), "hint_6", "6", 3.0f);
  MaxHelper::ShowRewarded(second.callback(), "intro_", "6", 3.0f);
  // Raised by hand because the requests bypass AdsManager. The refusal of the second one must
  // leave the flag up for the ad on screen.
  AdsManager::isShowCheckAOA = true;
  Seconds(1.3);
  EXPECT_EQ(sdk().Count("ShowRewardedAd"), 1u);
  EXPECT_EQ(second.events, std::vector<AdEvent>{AdEvent::NotAvailable});
  EXPECT_TRUE(AdsManager::isShowCheckAOA);
  Seconds(2.0);
  EXPECT_EQ(first.events, std::vector<AdEvent>{AdEvent::Success});
}

TEST_F(MaxHelperTest, ALoadFailureOfTheOtherKindDuringAShowLeavesTheGameStoppedUntilItCloses) {
  struct Case {
    const char* name;
    bool rewardedOnScreen;
  };
  for (const Case c : {Case{"interstitial fails under a rewarded video", true}, Case{"rewarded fails under an interstitial", false}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    TestMediation::Script script;
    TestMediation::LoadOutcome late = NoFill();
    // The other kind's load starts about 0.1 s into the show and fails at about 1.1 s. The check
    // comes at 1.6 s, before the close at 3 s, and a retry 3 s after the failure lies beyond the
    // end of the case.
    late.latency = 1.0;
    script.loads[c.rewardedOnScreen ? kInterUnit : kRewardUnit] = {late};
    script.viewer = Viewer(3.0, true, 2.5);
    sdk().SetScript(script);
    MakeAds(AdMobile::MAX);
    Results results;
    if (c.rewardedOnScreen) {
      max->RewardInit();
      Seconds(0.1);
      AdsManager::ShowVideoReward(results.callback(), "hint_6", "6");
    } else {
      max->InterInit();
      Seconds(0.1);
      AdsManager::canShowInter = true;
      AdsManager::ShowInterstitial(results.callback(), "level_6", "6");
    }
    Seconds(0.1);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    c.rewardedOnScreen ? max->InterInit() : max->RewardInit();
    Seconds(1.5);
    ASSERT_EQ(AdsManager::currentEvent, AdEvent::Fail) << "the other kind's load failed";
    // A failure handler that restarted time without regard to the ad on screen would let the game
    // run underneath it.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(AdsManager::isShowCheckAOA);
    Seconds(1.5);
    EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::Success});
    EXPECT_EQ(engine::Time::timeScale(), 1);
  }
}

TEST_F(MaxHelperTest, AnInterstitialSucceedsOnDisplayAndPostsItsCloseLater) {
  TestMediation::Script script;
  TestMediation::Viewer viewer = Viewer(2.0);
  viewer.clickAfter = 1.0;
  script.viewer = viewer;
  sdk().SetScript(script);
  StartMax();
  int closes = 0;
  EventDispatcher::Instance()->RegisterListener(EventID::OnCloseInter,
                                                EventCallback(nullptr, "count", [&](const EventPayload&) { ++closes; }));

  Results results;
  AdsManager::canShowInter = true;
  AdsManager::ShowInterstitial(results.callback(), "level_6", "6");
  // The checks fall at 0.1, 1.1 and 2.1 s, just after the display, the click at 1 s and the close
  // at 2 s. Success belongs to the display, so the close posts its event without reporting to the
  // caller again.
  Seconds(0.1);
  EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::Success});
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Seconds(1.0);
  EXPECT_FALSE(AdsManager::isShowCheckAOA);  // the click handed the screen to the app-open ad
  EXPECT_EQ(AdsManager::currentEvent, AdEvent::Click);
  Seconds(1.0);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(AdsManager::LastTimeShowAd, engine::LocalClock::Now());
  EXPECT_EQ(results.events.size(), 1u);
}

TEST_F(MaxHelperTest, AClickOnARewardedVideoOpensTheAppOpenAdAsTheSwitchesSay) {
  struct Case {
    const char* name;
    bool onClick;      // show_aoa_reward_click
    bool armedByPaid;  // show_aoa_*_click_done: a paid impression arms the click
    bool opens;
  };
  const Case cases[] = {
      {"switched on for rewarded clicks", true, false, true},
      {"armed by the paid impression", false, true, true},
      {"neither", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    GameConfig& config = data->gameConfig;
    config.showAoaRewardClick = c.onClick;
    // The two "done" switches are set together, and the plain interstitial switch is kept off so
    // that it cannot be what opens the ad.
    config.showAoaRewardClickDone = config.showAoaClickInterDone = c.armedByPaid;
    config.showAoaClickInter = false;
    auto* appOpen = engine::GameObject::Create("AppOpenAdManager")->AddComponent<AppOpenAdManager>();
    appOpen->AD_UNIT_ID = "aoa-unit";
    platform::adview::Script keepOpen;
    // An app-open ad that closed at once could change the flags before they are checked.
    keepOpen.appOpenClosesAtOnce = false;
    platform::adview::AdViewService::Instance().SetScript(keepOpen);
    TestMediation::Script script;
    TestMediation::Viewer viewer = Viewer(3.0, true, 2.0);
    viewer.clickAfter = 1.0;
    script.viewer = viewer;
    sdk().SetScript(script);
    StartMax();
    appOpen->ShowAdIfAvailable(nullptr);  // only loads
    platform::adview::AdViewService::Instance().WaitIdle();
    Seconds(0.1);
    ASSERT_TRUE(appOpen->IsAdAvailable());

    AdsManager::ShowVideoReward(nullptr, "hint_6", "6");
    Seconds(0.5);
    // At 0.5 s the impression has been paid but the click at 1 s has not come, so this shows the
    // arming on its own, with nothing opened yet.
    EXPECT_EQ(AdsManager::isClickAds, c.armedByPaid);
    EXPECT_EQ(platform::adview::AdViewService::Instance().CountCalls("AppOpenAd.Show"), 0);
    Seconds(0.7);  // the click
    platform::adview::AdViewService::Instance().WaitIdle();
    EXPECT_EQ(AdsManager::currentEvent, AdEvent::Click);
    EXPECT_EQ(platform::adview::AdViewService::Instance().CountCalls("AppOpenAd.Show"), c.opens ? 1 : 0);
    // Opening the app-open ad takes the flag down; when nothing opens, the rewarded video keeps it
    // up.
    EXPECT_EQ(AdsManager::isShowCheckAOA, !c.opens);
  }
}

TEST_F(MaxHelperTest, RevenueGoesToAnalyticsAndAttribution) {
  TestMediation::Script script;
  script.load.revenue = 0.0042;
  script.load.network = "TestBidder";
  sdk().SetScript(script);
  StartMax();
  EXPECT_FALSE(AdsManager::isClickAds);
  AdsManager::canShowInter = true;
  AdsManager::ShowInterstitial(nullptr, "level_6", "6");
  Seconds(0.2);

  const auto events = platform::AnalyticsService::Instance().events();
  ASSERT_FALSE(events.empty());
  const auto& impression = events.back();
  EXPECT_EQ(impression.name, "ad_impression");
  std::map<std::string, platform::ParameterValue> parameters;
  for (const auto& p : impression.parameters) parameters[p.name] = p.value;
  EXPECT_EQ(std::get<std::string>(parameters["ad_platform"]), "AppLovin");
  EXPECT_EQ(std::get<std::string>(parameters["ad_source"]), "TestBidder");
  EXPECT_EQ(std::get<std::string>(parameters["ad_unit_name"]), kInterUnit);
  // This revenue is a double from the start and does not pass through single precision as the
  // banner's micros do.
  EXPECT_DOUBLE_EQ(std::get<double>(parameters["value"]), 0.0042);

  platform::AttributionService::Instance().WaitIdle();
  const auto calls = platform::AttributionService::Instance().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().kind, "ad_revenue");
  EXPECT_DOUBLE_EQ(calls.back().revenue.revenue, 0.0042);
  EXPECT_EQ(calls.back().revenue.source, "applovin_max_sdk");
  EXPECT_EQ(calls.back().revenue.unit, kInterUnit);
  EXPECT_EQ(calls.back().revenue.placement, "level_6");
  // The flag was false before the show, so the paid impression is what armed the click.
  EXPECT_TRUE(AdsManager::isClickAds);
}

TEST_F(MaxHelperTest, TheIdentifiersOfTheDeviceStayOutOfTheLog) {
  engine::Application::SetAdvertisingIdentifier("5ecret-ad-id", true);
  MakeAds(AdMobile::MAX);
  AdsManager::Init();
  Seconds(1.2);
  // The two positive checks show that this code did run and log its lines, so the absence of the
  // identifiers below means something.
  EXPECT_TRUE(log.Contains("[MAX]: advertisingId obtained True"));
  EXPECT_TRUE(log.Contains("UserId: obtained"));
  EXPECT_FALSE(log.Contains("5ecret-ad-id"));
  EXPECT_FALSE(log.Contains(engine::SystemInfo::deviceUniqueIdentifier()));
}

TEST_F(MaxHelperTest, TheIronSourceStubFailsAfterTheWholeWait) {
  MakeAds(AdMobile::IRONSOURCE);
  engine::GameObject::Create("IronHelper")->AddComponent<IronHelper>();
  AdsManager::Init();
  EXPECT_EQ(IronHelper::TAG, "[IRON] ");
  Results results;
  AdsManager::ShowVideoReward(results.callback(), "hint_6", "6");
  // Reading at 2.9 s and 3.1 s shows that the stub uses up the 3 s wait before it answers. That is
  // as long as a MAX video that does not load takes, but the answer is Fail instead of
  // NotAvailable.
  Seconds(2.9);
  EXPECT_TRUE(results.events.empty());
  Seconds(0.2);
  EXPECT_EQ(results.events, std::vector<AdEvent>{AdEvent::Fail});
  EXPECT_FALSE(AdsManager::isShowCheckAOA);
}

}  // namespace
