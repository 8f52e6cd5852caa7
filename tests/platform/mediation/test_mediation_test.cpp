/*
 * Takes the test mediation through initialising, loading and showing ads, and compares the events
 * its listeners hear with what the script or the on-screen panel decides. Scripted delays run on
 * engine time, so a test moves them on with Step or Seconds and does not sleep. ListenAll has to
 * run before the action under test, and Events waits for pending deliveries before it returns the
 * list.
 */
#include "platform/mediation/test_mediation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/ui/event_system.h"
#include "engine/input/input_script.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using platform::MediationAdFormat;
using platform::MediationEvent;
using platform::MediationEventArgs;
using platform::TestMediation;

class TestMediationTest : public engine::testing::EngineTest {
 protected:
  TestMediation& sdk = TestMediation::Instance();

  // Records every event of both full-screen formats as "format:Event:unit".
  std::vector<std::string> events;
  // Filled together with events, so the same index in both belongs to the same event.
  std::vector<std::thread::id> threads;
  // Guards events and threads, because listeners run on another thread under background delivery.
  std::mutex mutex;
  void ListenAll() {
    for (MediationAdFormat format : {MediationAdFormat::Interstitial, MediationAdFormat::Rewarded}) {
      // Counts through the enum by number, which relies on its values running from 0 without gaps
      // up to ReceivedReward. An event added after that one would not be heard here.
      for (int e = 0; e <= static_cast<int>(MediationEvent::ReceivedReward); ++e) {
        const auto event = static_cast<MediationEvent>(e);
        sdk.AddListener(format, event, [this, format, event](const MediationEventArgs& args) {
          std::lock_guard lock(mutex);
          events.push_back(std::string(platform::ToString(format)) + ":" + platform::ToString(event) + ":" + args.adUnitId);
          threads.push_back(std::this_thread::get_id());
        });
      }
    }
  }
  // The wait comes before the lock because the listeners take the same mutex: waiting with it held
  // would block the very delivery that is waited for. The caller gets a copy.
  std::vector<std::string> Events() {
    sdk.WaitIdle();
    std::lock_guard lock(mutex);
    return events;
  }
  // Seconds of frames at 60 fps.
  static void Seconds(double s) { engine::Engine::Advance(static_cast<float>(s)); }
};

TEST_F(TestMediationTest, InitReportsReadyAfterItsDelayOrThrows) {
  TestMediation::Script script;
  script.init.delay = 0.5;
  sdk.SetScript(script);
  int ready = 0;
  sdk.AddSdkInitializedListener([&] { ++ready; });
  sdk.InitializeSdk();
  sdk.InitializeSdk();  // a second request starts nothing more
  // With a delay of 0.5 s, 0.45 s is too early, and the next 0.1 s brings the time to 0.55 s.
  Seconds(0.45);
  EXPECT_EQ(ready, 0);
  Seconds(0.1);
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(sdk.IsSdkInitialized());
  // Both requests are recorded, though only one of them leads to an SdkInitialized.
  EXPECT_EQ(sdk.Count("InitializeSdk"), 2u);
  EXPECT_EQ(sdk.Count("SdkInitialized"), 1u);

  sdk.Reset();
  script.init.fails = true;
  script.init.failure = "no network configuration";
  sdk.SetScript(script);
  // The scripted failure is thrown by the call itself. The second that follows is longer than the
  // 0.5 s delay still in the script, so a late initialisation would show.
  EXPECT_THROW(sdk.InitializeSdk(), std::runtime_error);
  Seconds(1);
  EXPECT_FALSE(sdk.IsSdkInitialized());
}

TEST_F(TestMediationTest, LoadsFollowTheUnitsQueueThenTheDefault) {
  TestMediation::Script script;
  TestMediation::LoadOutcome noFill;
  noFill.fill = false;
  noFill.errorCode = 204;
  TestMediation::LoadOutcome slow;
  slow.latency = 2;
  // Each load that starts takes the next outcome: the first gets no fill, the second fills after 2
  // s. At 1.9 s nothing new has arrived, and 0.2 s later the time is past 2 s.
  script.loads["inter"] = {noFill, slow};
  sdk.SetScript(script);
  ListenAll();

  sdk.LoadInterstitial("inter");
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(Events(), std::vector<std::string>{"interstitial:LoadFailed:inter"});
  EXPECT_FALSE(sdk.IsInterstitialReady("inter"));

  sdk.LoadInterstitial("inter");
  sdk.LoadInterstitial("inter");  // already loading: ignored
  Seconds(1.9);
  EXPECT_EQ(Events().size(), 1u);
  Seconds(0.2);
  EXPECT_EQ(Events().back(), "interstitial:Loaded:inter");
  EXPECT_TRUE(sdk.IsInterstitialReady("inter"));

  // Another unit has no queue: the default fills at once.
  sdk.LoadRewardedAd("reward");
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(Events().back(), "rewarded:Loaded:reward");
  // The count includes the load that was ignored.
  EXPECT_EQ(sdk.Count("LoadInterstitial"), 3u);
}

TEST_F(TestMediationTest, TheViewerDecidesWhatAShowReports) {
  struct Case {
    const char* name;
    MediationAdFormat format;
    TestMediation::Viewer viewer;
    std::vector<std::string> expected;
  };
  // Clicks at 1 s, earns the reward at 2 s and closes at 3 s, which gives the order of the
  // expected events. The interstitial case uses the same viewer and still expects no reward event.
  TestMediation::Viewer watched;
  watched.closeAfter = 3;
  watched.rewardAfter = 2;
  watched.clickAfter = 1;
  // Closes at 1 s, before the reward is due at 2 s, so ReceivedReward never comes.
  TestMediation::Viewer early;
  early.closeAfter = 1;
  early.rewardAfter = 2;
  TestMediation::Viewer broken;
  broken.displayFails = true;
  const std::vector<Case> cases = {
      {"watched with a click", MediationAdFormat::Rewarded, watched,
       {"rewarded:Displayed:u", "rewarded:RevenuePaid:u", "rewarded:Clicked:u", "rewarded:ReceivedReward:u", "rewarded:Hidden:u"}},
      {"closed early", MediationAdFormat::Rewarded, early, {"rewarded:Displayed:u", "rewarded:RevenuePaid:u", "rewarded:Hidden:u"}},
      {"interstitial", MediationAdFormat::Interstitial, watched,
       {"interstitial:Displayed:u", "interstitial:RevenuePaid:u", "interstitial:Clicked:u", "interstitial:Hidden:u"}},
      {"display failure", MediationAdFormat::Rewarded, broken, {"rewarded:DisplayFailed:u"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Also drops the listeners of the case before, which is why ListenAll runs again in every
    // round.
    sdk.Reset();
    events.clear();
    TestMediation::Script script;
    script.viewers = {c.viewer};
    sdk.SetScript(script);
    ListenAll();
    const bool rewarded = c.format == MediationAdFormat::Rewarded;
    rewarded ? sdk.LoadRewardedAd("u") : sdk.LoadInterstitial("u");
    engine::Engine::Step(1.0f / 60);
    // Removes the Loaded event, so only what the show reports is compared.
    events.clear();
    rewarded ? sdk.ShowRewardedAd("u", "hint_3") : sdk.ShowInterstitial("u", "level_6");
    // Longer than the latest close, which is at 3 s.
    Seconds(4);
    EXPECT_EQ(Events(), c.expected);
    EXPECT_FALSE(rewarded ? sdk.IsRewardedAdReady("u") : sdk.IsInterstitialReady("u"));  // a shown ad is used up
  }
}

TEST_F(TestMediationTest, AShowWithoutAnAdFailsToDisplay) {
  ListenAll();
  sdk.ShowInterstitial("u", "level_6");
  // The failure comes as an event once a frame has run, and not as an exception from the show.
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(Events(), std::vector<std::string>{"interstitial:DisplayFailed:u"});
}

TEST_F(TestMediationTest, BackgroundDeliveryArrivesOffTheMainThread) {
  TestMediation::Script script;
  script.delivery = TestMediation::Delivery::Background;
  sdk.SetScript(script);
  ListenAll();
  engine::Engine::Step(1.0f / 60);  // binds the main thread
  sdk.LoadInterstitial("u");
  engine::Engine::Step(1.0f / 60);
  ASSERT_EQ(Events(), std::vector<std::string>{"interstitial:Loaded:u"});
  // Events() has released the mutex by now, and it must not be called while this lock is held.
  std::lock_guard lock(mutex);
  EXPECT_NE(threads.front(), std::this_thread::get_id());
}

TEST_F(TestMediationTest, ScriptFileAndRecordFileInTheDataFolder) {
  {
    std::ofstream out(dataDir() / "mediation_script.json");
    // The queue holds a single failed load. The second load of the unit finds it empty and gets
    // the default fill, so there is an ad to show.
    out << R"({"init": {"delay": 0.25}, "loads": {"inter": [{"fill": false, "errorCode": 2}]},
               "viewer": {"closeAfter": 0.5}, "thread": "main"})";
  }
  sdk.UseDataFolder(dataDir());
  ListenAll();
  sdk.SetSdkKey("secret-key");
  sdk.LoadInterstitial("inter");
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(Events(), std::vector<std::string>{"interstitial:LoadFailed:inter"});
  sdk.LoadInterstitial("inter");
  engine::Engine::Step(1.0f / 60);
  sdk.ShowInterstitial("inter", "level_6");
  // Just past the scripted close at 0.5 s.
  Seconds(0.6);
  EXPECT_EQ(Events().back(), "interstitial:Hidden:inter");

  std::ifstream in(dataDir() / "mediation.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // The file holds one JSON object per line, and one line for each record kept in memory.
  ASSERT_EQ(lines.size(), sdk.records().size());
  bool shown = false;
  for (const auto& line : lines) {
    // The call that sets the key is recorded, but the key itself must not appear in any line.
    EXPECT_EQ(line.dump().find("secret-key"), std::string::npos);
    if (line.value("call", "") == "ShowInterstitial") shown = line["placement"] == "level_6";
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(lines.front()["call"], "SetSdkKey");

  // Three kinds of script are refused: a root that is not an object, an unknown thread name, and
  // text where a number belongs. The last two leave their reason in error.
  EXPECT_FALSE(TestMediation::ParseScript("[1, 2]", *std::make_unique<std::string>()));
  std::string error;
  EXPECT_FALSE(TestMediation::ParseScript(R"({"thread": "elsewhere"})", error));
  EXPECT_FALSE(TestMediation::ParseScript(R"({"viewer": {"closeAfter": "soon"}})", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(TestMediationTest, ThePanelIsTheViewerOnTheDesktop) {
  // Needed for the taps below to reach the panel's controls.
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  sdk.UsePanel(true);
  ListenAll();
  sdk.LoadRewardedAd("u");
  engine::Engine::Step(1.0f / 60);
  events.clear();
  sdk.ShowRewardedAd("u", "hint_4");
  engine::Engine::Step(1.0f / 60);
  ASSERT_TRUE(sdk.panelShowing());
  engine::GameObject* panel = engine::GameObject::Find("TestAdPanel");
  ASSERT_NE(panel, nullptr);
  // One frame has already been taken off the countdown, so slightly less than its full time is
  // allowed. The 5.1 s below run it down to 0.
  EXPECT_GT(sdk.panelRewardLeft(), 4.9);

  engine::InputScript::Tap({540, 1200});  // the ad area
  engine::Engine::StepFrames(2);
  Seconds(5.1);
  EXPECT_EQ(sdk.panelRewardLeft(), 0);
  engine::InputScript::Tap({1080 - 90, 1920 - 90});  // the close button
  engine::Engine::StepFrames(3);
  EXPECT_FALSE(sdk.panelShowing());
  // Clicked comes before ReceivedReward because the ad area was tapped while the countdown was
  // still running.
  EXPECT_EQ(Events(), (std::vector<std::string>{"rewarded:Displayed:u", "rewarded:RevenuePaid:u", "rewarded:Clicked:u",
                                                "rewarded:ReceivedReward:u", "rewarded:Hidden:u"}));
  // Closing removes the panel object instead of hiding it.
  EXPECT_EQ(engine::GameObject::Find("TestAdPanel"), nullptr);
}

}  // namespace
