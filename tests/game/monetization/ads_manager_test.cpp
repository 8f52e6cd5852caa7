#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/toggle.h"
#include "game/framework/ui_toggle.h"
#include "tests/game/monetization/ads_fixture.h"

namespace {

using ads_testing::AdsTest;
using engine::LocalClock;

// Members are public because the lambdas in the case tables reach them through an AdsManagerTest
// reference, which protected access would not allow from the class that TEST_F derives.
class AdsManagerTest : public AdsTest {
 public:
  // The facade on MAX with an interstitial loaded and the cooldown over: every gate passes.
  void ReadyToShow() {
    MakeAds(AdMobile::MAX);
    // Loads the interstitial directly, without the longer start-up chain of the network.
    max->InterInit();
    Seconds(0.1);
    // Set by hand instead of waiting for the first cooldown to run out.
    AdsManager::canShowInter = true;
    ASSERT_TRUE(MaxHelper::InterIsReady);
  }
};

// A row shows the order of the gates by making later gates refuse too: the report and the log line
// then tell which gate answered first. Some gates end the request silently, others report
// NotTimeToShow or NotAvailable.
TEST_F(AdsManagerTest, InterstitialGatesInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(AdsManagerTest&)> setup;
    bool userWanted;
    std::optional<AdEvent> expected;  // nothing: the request ends without a report
    // Null when the row has no log line to look for.
    const char* logLine;
    // True only for the row in which the flag left by a rewarded video is itself the reason for
    // the refusal, and is used up by it.
    bool consumesRewardFlag = false;
  };
  auto removeAds = [](AdsManagerTest& t) { t.data->UserData()->SetIsRemovedAds(true); };
  const std::vector<Case> cases = {
      {"no facade", [](AdsManagerTest&) { AdsManager::instance = nullptr; }, false, AdEvent::NotAvailable, "[AdsManager] NULL"},
      {"cooldown before everything else",
       [&](AdsManagerTest& t) {
         // Removed ads alone would report NotTimeToShow, so silence together with the countdown
         // line proves that the cooldown was asked first.
         AdsManager::canShowInter = false;
         t.data->gameConfig.isShowInter = false;
         removeAds(t);
         t.SetLevel(1);
       },
       false, std::nullopt, "Đang trong thời gian countdown"},
      {"remote switch before the time gap",
       [&](AdsManagerTest& t) {
         // The cooldown is over here, and the remaining refusals would be reported, so no report
         // at all points to the remote switch.
         t.data->gameConfig.isShowInter = false;
         removeAds(t);
         t.SetLevel(1);
       },
       false, std::nullopt, nullptr},
      {"removed ads", [&](AdsManagerTest& t) { removeAds(t); t.SetLevel(1); AdsManager::latestAdsIsReward = true; }, false,
       AdEvent::NotTimeToShow, " isRemovedAds: True"},
      {"time gap", [](AdsManagerTest&) { AdsManager::LastTimeShowAd = LocalClock::Now() - std::chrono::seconds(10); }, false,
       AdEvent::NotTimeToShow, "Not time to show Ads!"},
      {"level 5", [](AdsManagerTest& t) { t.SetLevel(5); AdsManager::latestAdsIsReward = true; }, false, AdEvent::NotTimeToShow,
       "Time to show Ads!"},
      {"once after a rewarded video", [](AdsManagerTest&) { AdsManager::latestAdsIsReward = true; }, false, AdEvent::NotTimeToShow,
       nullptr, true},
      {"not ready", [](AdsManagerTest&) { MaxHelper::InterIsReady = false; }, false, AdEvent::NotAvailable, nullptr},
      {"every gate passes on level 6", [](AdsManagerTest&) {}, false, AdEvent::Success, "Interstitial Show level_6 6"},
      {"user wanted skips the gates",
       [&](AdsManagerTest& t) {
         // The same obstacles as in the cooldown row, but a request the user asked for passes them
         // all. The next row shows that a loaded ad is still required.
         AdsManager::canShowInter = false;
         t.data->gameConfig.isShowInter = false;
         removeAds(t);
         t.SetLevel(1);
       },
       true, AdEvent::Success, nullptr},
      {"user wanted still needs an ad", [](AdsManagerTest&) { MaxHelper::InterIsReady = false; }, true, AdEvent::NotAvailable, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already built one world, so each row takes down the previous one
    // before building its own. The last one is left for the framework's own TearDown.
    TearDown();
    SetUp();
    ReadyToShow();
    c.setup(*this);
    // Read after the row's setup, which may have raised the flag itself.
    const bool rewardFlag = AdsManager::latestAdsIsReward;
    // Lines written during set-up must not satisfy the row's log check.
    log.Clear();
    Results results;
    AdsManager::ShowInterstitial(results.callback(), "level_6", "6", c.userWanted);
    // Six frames are enough for the ad to be displayed, but far too short for the viewer to close
    // it, so the checks below see the ad on screen.
    Seconds(0.1);
    EXPECT_TRUE(AdsManager::isAdShowing);
    EXPECT_EQ(results.last(), c.expected);
    EXPECT_LE(results.events.size(), 1u);
    if (c.logLine) {
      EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
    }
    // A raised flag survives each refusal except the one it causes: it stays true in the level 5
    // row and turns false in the row after a rewarded video.
    EXPECT_EQ(AdsManager::latestAdsIsReward, rewardFlag && !c.consumesRewardFlag);
    if (c.expected == AdEvent::Success) {
      EXPECT_TRUE(AdsManager::isShowCheckAOA);
      EXPECT_FALSE(AdsManager::canShowInter);
      EXPECT_EQ(engine::Time::timeScale(), 0);
    }
    // Without a facade the status is not recorded, so the first row is left out.
    if (c.expected == AdEvent::NotAvailable && AdsManager::instance.get()) {
      EXPECT_EQ(AdsManager::currentEvent, AdEvent::NotAvailable);
      EXPECT_EQ(AdsManager::currentPlacement, "level_6");
    }
  }
}

TEST_F(AdsManagerTest, TheCooldownRunsInGameTimeAndStandsStillWhileAnAdShows) {
  MakeAds(AdMobile::MAX);
  max->InterInit();
  // The first cooldown lasts about one second: still closed at 0.9, open at 1.1.
  Seconds(0.9);
  EXPECT_FALSE(AdsManager::canShowInter);
  Seconds(0.2);
  ASSERT_TRUE(AdsManager::canShowInter);

  Results first;
  AdsManager::ShowInterstitial(first.callback(), "level_6", "6");
  EXPECT_FALSE(AdsManager::canShowInter);
  Seconds(2.5);  // the viewer closes after 2 s, with the game stopped
  EXPECT_EQ(first.events, std::vector<AdEvent>{AdEvent::Success});
  EXPECT_EQ(engine::Time::timeScale(), 1);
  LocalClock::Advance(std::chrono::seconds(60));  // the time gap is not what stops the next one

  // About 29.5 seconds of game time have passed since the close, and the 2 seconds of the ad are
  // not counted. If they were, the total would be 31.5 and this request would go through.
  Seconds(29.0);
  Results second;
  log.Clear();
  AdsManager::ShowInterstitial(second.callback(), "level_6", "6");
  // A refusal by the cooldown does not call back.
  EXPECT_TRUE(second.events.empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Đang trong thời gian countdown"));
  Seconds(1.5);
  EXPECT_TRUE(AdsManager::canShowInter);
  AdsManager::ShowInterstitial(second.callback(), "level_6", "6");
  Seconds(0.1);
  EXPECT_EQ(second.last(), AdEvent::Success);
}

TEST_F(AdsManagerTest, TheTimeGapCountsOnTheLocalClockFromTheLastClose) {
  MakeAds(AdMobile::MAX);
  data->gameConfig.timePlayToShowAds = 20;
  const engine::LocalDateTime closed = LocalClock::Now();
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Close, "level_6", "6");
  EXPECT_EQ(AdsManager::LastTimeShowAd, closed);

  // The gap has to be exceeded: exactly 20 seconds is still too early, one microsecond more is
  // enough.
  LocalClock::Set(closed + std::chrono::seconds(20));
  log.Clear();
  EXPECT_FALSE(AdsManager::IsTimeToShowAds());
  EXPECT_TRUE(log.Contains("Not time to show Ads!"));
  LocalClock::Set(closed + std::chrono::seconds(20) + std::chrono::microseconds(1));
  EXPECT_TRUE(AdsManager::IsTimeToShowAds());
  EXPECT_TRUE(log.Contains("Time to show Ads!"));

  // A displayed interstitial stamps the clock too; a rewarded video does not.
  LocalClock::Advance(std::chrono::seconds(100));
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Success, "hint_6", "6");
  EXPECT_TRUE(AdsManager::IsTimeToShowAds());
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Success, "level_6", "6");
  EXPECT_FALSE(AdsManager::IsTimeToShowAds());

  // Without a user record there is no gap to pass.
  data->setGameData(std::nullopt);
  LocalClock::Advance(std::chrono::hours(1));
  EXPECT_FALSE(AdsManager::IsTimeToShowAds());
}

TEST_F(AdsManagerTest, TheRemoveAdsToggleTurnsTheUsersFlagOnButNeverOff) {
  engine::GameObject* go = engine::GameObject::Create("RemoveAds");
  // Kept inactive while it is put together, so the toggle's state and autoSaveLoad are settled
  // before the components wake.
  go->SetActive(false);
  auto* toggle = go->AddComponent<engine::Toggle>();
  toggle->SetIsOn(false);
  auto* setting = go->AddComponent<UIToggle>();
  setting->autoSaveLoad = false;
  go->SetActive(true);
  engine::GameObject* adsObject = engine::GameObject::Create("AdsManager");
  adsObject->SetActive(false);
  ads = adsObject->AddComponent<AdsManager>();
  // Linked before the object wakes, so that the facade finds the toggle when it starts.
  ads->isRemoveAds = setting;
  adsObject->SetActive(true);

  UserData* user = data->UserData();
  ASSERT_NE(user, nullptr);
  EXPECT_FALSE(AdsManager::IsRemoveAds());
  setting->SetIsOn(true);
  EXPECT_TRUE(user->isRemovedAds());  // the toggle's listener read it
  setting->SetIsOn(false);
  // The flag in the user record decides, so switching the toggle back does not bring the ads back.
  EXPECT_TRUE(AdsManager::IsRemoveAds());
  EXPECT_TRUE(user->isRemovedAds());
}

TEST_F(AdsManagerTest, SetStatusRecordsRaisesAndLogs) {
  std::vector<std::string> heard;
  AdsManager::OnStateChanged.Add([&](AdType type, AdEvent event, const std::string& placement, const std::string& item) {
    // Written as type/event/placement/item with the enums as numbers: "0/2/level_7/7" is an
    // interstitial's Show.
    heard.push_back(std::to_string(static_cast<int>(type)) + "/" + std::to_string(static_cast<int>(event)) + "/" + placement + "/" + item);
  });
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Show, "level_7", "7");
  EXPECT_TRUE(heard.empty());  // no facade: nothing is recorded
  EXPECT_EQ(AdsManager::currentEvent, AdEvent::Load);

  MakeAds(AdMobile::MAX);
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Show, "level_7", "7");
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Success, "hint_7", "7");
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Load, "", "");
  EXPECT_EQ(heard, (std::vector<std::string>{"0/2/level_7/7", "1/3/hint_7/7", "1/0//"}));
  // Of the three recorded states only the rewarded Success counts.
  EXPECT_EQ(AdsManager::TotalSuccess, 1);
  EXPECT_EQ(AdsManager::currentType, AdType::VideoReward);
  EXPECT_TRUE(log.Contains("Interstitial Show level_7 7"));
  bool emptyTexts = false;
  // Compared as a whole: the two trailing spaces are the separators before the empty placement and
  // the empty item.
  for (const auto& line : log.Lines()) emptyTexts = emptyTexts || line.text == "VideoReward Load  ";
  EXPECT_TRUE(emptyTexts);
}

// Unlike interstitials, which some gates drop silently, each of these refusals is reported exactly
// once.
TEST_F(AdsManagerTest, RewardedRequestsThatEndBeforeTheAdapter) {
  struct Case {
    const char* name;
    std::function<void(AdsManagerTest&)> setup;
    AdEvent expected;
  };
  const std::vector<Case> cases = {
      {"no facade", [](AdsManagerTest&) { AdsManager::instance = nullptr; }, AdEvent::NotAvailable},
      // Switched off remotely: the caller still hears, so a hidden Hint or Skip button comes back.
      {"remote switch off", [](AdsManagerTest& t) { t.data->gameConfig.isShowReward = false; }, AdEvent::NotAvailable},
      {"offline",
       [](AdsManagerTest&) { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); },
       AdEvent::NotInternet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    MakeAds(AdMobile::MAX);
    c.setup(*this);
    Results results;
    AdsManager::ShowVideoReward(results.callback(), "hint_6", "6");
    EXPECT_EQ(results.events, std::vector<AdEvent>{c.expected});
    // The flag that holds back app open ads must stay down, since no mediation ad came up.
    EXPECT_FALSE(AdsManager::isShowCheckAOA);
    EXPECT_EQ(sdk().Count("ShowRewardedAd"), 0u);
  }
  // The world of the last row, offline, is still standing, so these read what that request
  // recorded.
  EXPECT_EQ(AdsManager::currentEvent, AdEvent::NotInternet);
  EXPECT_EQ(AdsManager::currentPlacement, "hint_6");
  EXPECT_EQ(AdsManager::currentItem, "6");
}

TEST_F(AdsManagerTest, TheDataLoadedStepStartsTheNetworkOnlyWhenTheFirstFrameDidNot) {
  MakeAds(AdMobile::MAX, false);
  // The first invocation happens offline and leaves only an analytics event. The second shows that
  // this attempt did not use up the chance to start.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  DataManager::OnDataLoaded.Invoke();
  EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"no_internet"});
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  DataManager::OnDataLoaded.Invoke();
  Seconds(1.1);
  EXPECT_EQ(sdk().Count("InitializeSdk"), 1u);
}

TEST_F(AdsManagerTest, NetworksWithoutAnAdapterOnlyLog) {
  MakeAds(AdMobile::ADMOD);
  AdsManager::Init();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Admob.Init(); Not implement!!"));
  AdsManager::DestroyBanner();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Admob DestroyBanner  Not implement!!"));
  // Longer than the 1.1 seconds after which the test above finds its start, so a delayed start
  // would be seen here.
  Seconds(2);
  EXPECT_EQ(sdk().Count("InitializeSdk"), 0u);
  EXPECT_FALSE(AdsManager::InterstitialIsReady());
  EXPECT_FALSE(AdsManager::VideoRewaredIsReady());
}

}  // namespace
