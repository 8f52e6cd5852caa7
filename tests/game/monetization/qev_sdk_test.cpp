#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/max_helper.h"
#include "game/monetization/qev_sdk.h"
#include "game/screens/data_update_game.h"
#include "platform/attribution/attribution_service.h"
#include "platform/mediation/test_mediation.h"
#include "tests/game/core/game_fixture.h"
#include "tests/sdk/services/services_fixture.h"

namespace {

using backend::UpdateAnswer;
using platform::AttributionService;

class QEVSdkTest : public qev::testing::ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    AttributionService::Instance().Reset();
    AttributionService::Script script;
    // Has the attribution answers come from off the main thread. A test that sets a fresh Script
    // of its own does not carry this flag over.
    script.answerOnMainThread = false;
    AttributionService::Instance().SetScript(script);
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetEnabled(false);
    data->typeMap = 1;
    data->stagesAsset = std::make_shared<StagesAsset>(game_testing::Stages(12));
    EventDispatcher::Instance()->RegisterListener(
        EventID::UpdateVersionGame, EventCallback(nullptr, "updates", [this](const EventPayload& p) {
          if (const auto* update = p.Get<DataUpdateGame>()) updates.push_back(*update);
        }));
    MakeClient();
  }
  void TearDown() override {
    AttributionService::Instance().Reset();
    ServicesTest::TearDown();
  }
  // Left to each test instead of SetUp, so that its scripts are in place before the component
  // starts the session.
  void StartBridge() { engine::GameObject::Create("QEVSdk")->AddComponent<QEVSdk>(); }
  bool LoggedIn() {
    return StepUntil([&] { return client->IsLoggedIn(); });
  }
  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& r : standIn.server().Requests()) out.push_back(r.call.path);
    return out;
  }
  // Levels count from 1, so PlayLevel(9) picks list[8]; the stage list made in SetUp allows 1 to
  // 12.
  void PlayLevel(int level) { data->SetCurrentStage(data->StagesAsset()->list[static_cast<size_t>(level - 1)]); }
  size_t QevidSets() {
    size_t n = 0;
    // Other user properties may be set during a session as well, so only bodies that carry "qevid"
    // count.
    for (const auto& set : standIn.users().Sets()) n += set.body.contains("qevid") ? 1 : 0;
    return n;
  }

  DataManager* data = nullptr;
  std::vector<DataUpdateGame> updates;
};

TEST_F(QEVSdkTest, TheSessionStartsInOrderConfigEnvironmentUpdateCheckLogin) {
  StartBridge();
  ASSERT_TRUE(LoggedIn());
  const auto paths = Paths();
  // Further requests may follow the login, so this is a lower bound and only the first three paths
  // are compared.
  ASSERT_GE(paths.size(), 3u);
  EXPECT_EQ(paths[0], "/api/config");
  EXPECT_EQ(paths[1], "/api/app/getUpdate");
  EXPECT_EQ(paths[2], "/api/auth/sdk/login");
  EXPECT_TRUE(updates.empty()) << "no update offered: nothing posted";
}

TEST_F(QEVSdkTest, AnOptionalUpdateIsPostedThenTheSdkStarts) {
  standIn.apps().SetUpdateAnswer({UpdateAnswer::Kind::Optional, "2.0", "Try it", "https://play.example/app"});
  StartBridge();
  ASSERT_TRUE(LoggedIn());
  ASSERT_EQ(updates.size(), 1u);
  // canUpdate is false for an optional offer and true for a forced one. It tells whether the
  // update is compulsory, not whether there is one.
  EXPECT_FALSE(updates[0].canUpdate);
  EXPECT_EQ(updates[0].version, "2.0");
  EXPECT_EQ(updates[0].message, "Try it");
  EXPECT_EQ(updates[0].link, "https://play.example/app");
}

TEST_F(QEVSdkTest, AForcedUpdateIsPostedAndTheSdkStaysOff) {
  standIn.apps().SetUpdateAnswer({UpdateAnswer::Kind::Forced, "3.0", "Update now", "https://play.example/app"});
  StartBridge();
  ASSERT_TRUE(StepUntil([&] { return !updates.empty(); }));
  // Gives a login that must not happen a second of frames in which to show itself. Checked right
  // after the post, the test could pass too early.
  StepFor(1.0f);
  EXPECT_TRUE(updates[0].canUpdate);
  EXPECT_FALSE(client->IsLoggedIn());
  EXPECT_EQ(standIn.server().RequestCount("/api/auth/sdk/login"), 0u);
}

TEST_F(QEVSdkTest, AnUnknownUpdateKindStillStartsTheSdk) {
  backend::Script odd;
  odd.status = 200;
  // The bridge takes this forceUpdate value for neither an optional nor a forced update: it posts
  // nothing and goes on to the login, so an unfamiliar answer does not lock the player out.
  odd.body = R"({"forceUpdate": 2, "version": "9", "message": "?", "link": ""})";
  standIn.server().AddScript("/api/app/getUpdate", odd);
  StartBridge();
  ASSERT_TRUE(LoggedIn());
  EXPECT_TRUE(updates.empty());
}

TEST_F(QEVSdkTest, QevidIsSetOnceTheAttributionIdArrivesAfterThreeEmptyAnswers) {
  AttributionService::Script script;
  script.deviceIdAnswers = {"", "", ""};
  script.deviceId = "adjust-device-7";
  AttributionService::Instance().SetScript(script);
  const float start = engine::Time::time();
  StartBridge();
  ASSERT_TRUE(LoggedIn());
  auto asks = [] { return AttributionService::Instance().calls().size(); };
  // WaitIdle before each step of 0.1 s has the pending answer ready for the next frame. The limit
  // of 40 s of engine time ends the loop if the fourth ask never comes.
  while (asks() < 4 && engine::Time::time() - start < 40) {
    AttributionService::Instance().WaitIdle();
    engine::Engine::Step(0.1f);
  }
  // The first ask comes after 6 s and each of the three empty answers costs another 5 s: 6 + 15 =
  // 21 s. The tolerance takes in the step size and the frames spent on the login.
  EXPECT_NEAR(engine::Time::time() - start, 6 + 3 * 5, 0.5f);
  ASSERT_TRUE(StepUntil([&] {
    // The property is sent in the background, so each pass waits for the sends before it counts.
    client->WaitForBackgroundSends();
    return QevidSets() >= 1;
  }));
  auto sets = standIn.users().Sets();
  EXPECT_EQ(sets.back().body["qevid"], "adjust-device-7");
  // Longer than two of the 5 s retry waits, so a further ask or a second set would show up in the
  // counts below.
  StepFor(12.0f);
  EXPECT_EQ(QevidSets(), 1u);
  EXPECT_EQ(asks(), 4u) << "no more asks once an id came";
}

TEST_F(QEVSdkTest, RewardedVideoActionsAndImpressionsReachTheAnalyticsWithTheLevel) {
  ASSERT_TRUE(LogIn(client));
  PlayLevel(9);
  // The second argument does not reach the event: adWhere is "hint_button" below.
  QEVSdk::AdsLog(qev::analytics::AdActionType::view, "ignored");
  // The platform and the strings passed here are not what the event carries: it reports
  // "Applovin", group "A" and user type "2". The ad source does come from the MaxAdInfo.
  QEVSdk::AdImpressionLog(qev::analytics::AdPlatform::Ironsource, MaxAdInfo{"AppLovin", "unit", "REWARDED", 0.25, ""}, "g", "u",
                          "s");
  // One view, one impression and these eight make the ten that Delivered waits for.
  for (int i = 0; i < 8; ++i) QEVSdk::AdsLog(qev::analytics::AdActionType::show, "");  // fills the batch of ten
  ASSERT_TRUE(Delivered(10));
  const auto ads = EventsNamed("ads_log");
  ASSERT_FALSE(ads.empty());
  EXPECT_EQ(Tail(ads[0]), (qev::testing::Pairs{{"targetLevel", "9"}, {"adType", "2"}, {"adWhere", "hint_button"},
                                              {"group", ""}, {"subGroup", ""}, {"userType", ""}, {"actionType", "3"}}));
  const auto impressions = EventsNamed("ad_impression_log");
  ASSERT_EQ(impressions.size(), 1u);
  // The impression names the level after the current one, 10, whereas ads_log above carries the
  // current level, 9.
  EXPECT_EQ(impressions[0].Find("targetLevel"), "10");
  EXPECT_EQ(impressions[0].Find("adPlatform"), "Applovin");
  EXPECT_EQ(impressions[0].Find("adSource"), "AppLovin");
  EXPECT_EQ(impressions[0].Find("group"), "A");
  EXPECT_EQ(impressions[0].Find("userType"), "2");
}

// The mediation stand-in's rewarded video, through the adapter: its show, its display and its paid
// impression reach the backend as the SDK's ad events.
TEST_F(QEVSdkTest, AMediationVideosActionsAndPaidImpressionReachTheBackend) {
  ASSERT_TRUE(LogIn(client));
  PlayLevel(9);
  platform::TestMediation::Script script;
  script.load.network = "TestBidder";
  script.load.revenue = 0.0042;
  platform::TestMediation::Instance().SetScript(script);
  engine::GameObject* go = engine::GameObject::Create("Ads");
  // Kept inactive while it is put together, so that the network, the unit ids and initAtStart are
  // set before either component becomes active. With initAtStart off, the test calls Init itself.
  go->SetActive(false);
  AdsManager* ads = go->AddComponent<AdsManager>();
  ads->adNetWork = AdMobile::MAX;
  ads->initAtStart = false;
  MaxHelper* max = go->AddComponent<MaxHelper>();
  max->rewardIdANDROID = "reward-unit";
  max->interIdANDROID = "inter-unit";
  go->SetActive(true);
  AdsManager::Init();
  ASSERT_TRUE(StepUntil([] { return MaxHelper::RewardIsReady; }));

  AdsManager::ShowVideoReward(nullptr, "hint_9", "9");
  StepFor(0.5f);
  // The video accounts for a show, a view and a paid impression; eight clicks on top bring the
  // count to at least ten, so a full batch goes out.
  for (int i = 0; i < 8; ++i) QEVSdk::AdsLog(qev::analytics::AdActionType::click, "");  // fills a batch of ten
  ASSERT_TRUE(Delivered(10));
  std::vector<std::string> actions;
  for (const auto& e : EventsNamed("ads_log")) actions.push_back(e.Find("actionType").value_or(""));
  ASSERT_GE(actions.size(), 2u);
  // Show comes before view: the call to show the video is logged first, its display on screen
  // after that. The clicks follow, which is why only the first two are compared.
  EXPECT_EQ(actions[0], std::to_string(static_cast<int>(qev::analytics::AdActionType::show)));
  EXPECT_EQ(actions[1], std::to_string(static_cast<int>(qev::analytics::AdActionType::view)));
  const auto impressions = EventsNamed("ad_impression_log");
  ASSERT_EQ(impressions.size(), 1u);
  EXPECT_EQ(impressions[0].Find("targetLevel"), "10");
  EXPECT_EQ(impressions[0].Find("adSource"), "TestBidder");
  // The value travels as text and must read back as exactly 0.0042, so it may not be rounded to a
  // few decimals on the way.
  EXPECT_EQ(std::stod(impressions[0].Find("value").value_or("0")), 0.0042);
}

}  // namespace
