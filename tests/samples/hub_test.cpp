// The sample hub: the SDK brought up in order, the login facts and the user's properties on screen,
// the update answers, the navigation to every sub-scene and back, and handlers that go with the hub.

#include <algorithm>

#include "backend/app_service.h"
#include "engine/core/prefs.h"
#include "samples/main/main_sample_controller.h"
#include "sdk/notification/notification_manager.h"
#include "sdk/users/qev_user.h"
#include "tests/samples/samples_fixture.h"

namespace samples::testing {
namespace {

using backend::UpdateAnswer;

// Whether `expected` occur in `paths` in this order (other paths may come between).
bool InOrder(const std::vector<std::string>& paths, const std::vector<std::string>& expected) {
  auto it = paths.begin();
  for (const auto& want : expected) {
    it = std::find(it, paths.end(), want);
    if (it == paths.end()) return false;
    ++it;
  }
  return true;
}

TEST_F(SamplesTest, HubBringsTheSdkUpInOrderAndShowsTheLoginFacts) {
  StartHub();
  EXPECT_TRUE(InOrder(Paths(), {backend::CoreService::kConfigPath, backend::AppService::kUpdatePath,
                                backend::CoreService::kLoginPath, backend::UserService::kPropertiesPath}))
      << ::testing::PrintToString(Paths());
  EXPECT_EQ(TextOf("txtOS"), "OS: 1");
  EXPECT_EQ(TextOf("txtVersion"), "Version: 1.0.3");
  EXPECT_EQ(TextOf("txtPackageName"), "PackageName: com.oneline.puzzle");
  EXPECT_EQ(TextOf("txtSdkVersion"), "SdkVersion: " + qev::QEVClient::GetSDKVersion());
  EXPECT_EQ(TextOf("txtDeviceId").rfind("DeviceId: ", 0), 0u);
  EXPECT_GT(TextOf("txtDeviceId").size(), std::string("DeviceId: ").size());
  EXPECT_EQ(TextOf("txtUpdateMessage"), "Nothing Update");
  // The properties' data map, as the general mapper writes it, under its label.
  EXPECT_EQ(TextOf("txtIAPRevenue").rfind("User properties: {", 0), 0u) << TextOf("txtIAPRevenue");
  // The notification-open report found no launching notification and said so in the hub's log.
  EXPECT_EQ(TextOf("txtLog"), "GetLastNotificationIntent = null");
  // The integration settings went to the client before the login.
  const qev::AppInfo& info = qev::QEVClient::GetInstance()->appInfo;
  ASSERT_TRUE(info.admobInfo && info.maxInfo && info.adjustInfo && info.ironSourceInfo && info.facebookInfo);
  EXPECT_EQ(info.admobInfo->adUnits.size(), 6u);
  EXPECT_EQ(info.maxInfo->adUnits.size(), 5u);
  EXPECT_EQ(qev::QEVClient::GetInstance()->GetAdjustId(), "qeviduser");
}

TEST_F(SamplesTest, EveryUpdateAnswerStillLogsIn) {
  struct Case {
    UpdateAnswer::Kind kind;
    std::string shown;
  };
  const Case cases[] = {{UpdateAnswer::Kind::Optional, "Not Force: A new version is available"},
                        {UpdateAnswer::Kind::Forced, "Force: A new version is available"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    UpdateAnswer answer;
    answer.kind = c.kind;
    standIn.apps().SetUpdateAnswer(answer);
    StartHub();
    EXPECT_EQ(TextOf("txtUpdateMessage"), c.shown);
  }
  // An answer of another force value leaves the text as the scene set it; a failed check shows why.
  standIn.server().AddScript(backend::AppService::kUpdatePath, {.status = 200, .body = R"({"forceUpdate": 2, "message": "x"})", .times = 1});
  StartHub();
  EXPECT_EQ(TextOf("txtUpdateMessage"), "");
  standIn.server().AddScript(backend::AppService::kUpdatePath, {.status = 500, .body = "broken", .times = 1});
  StartHub();
  EXPECT_EQ(TextOf("txtUpdateMessage").rfind("Get Update Error: ", 0), 0u) << TextOf("txtUpdateMessage");
}

TEST_F(SamplesTest, WithTheBackendDownTheHubSaysWhyItIsNotLoggedIn) {
  standIn.Stop();
  Load("MainSampleScene");
  ASSERT_TRUE(StepUntil([] { return TextOf("txtLoginStatus").rfind("Login failed: 502", 0) == 0; })) << TextOf("txtLoginStatus");
  EXPECT_EQ(TextOf("txtUpdateMessage").rfind("Get Update Error: ", 0), 0u) << TextOf("txtUpdateMessage");
}

TEST_F(SamplesTest, ReturningToTheHubStartsAFreshSessionWithoutTheOldHubsHandlers) {
  StartHub();
  const size_t loginHandlers = qev::QEVClient::OnLoginSuccess.size();
  const size_t errorHandlers = qev::QEVClient::OnApiError.size();
  const size_t logHandlers = qev::NotificationManager::OnLog.size();
  bool adsVisited = false;
  for (const std::string sub : {MainSampleController::kLeaderboardScene, MainSampleController::kAdsScene,
                                MainSampleController::kNotificationScene, MainSampleController::kAdsScene}) {
    SCOPED_TRACE(sub);
    adsVisited |= sub == MainSampleController::kAdsScene;
    Load(sub);
    ASSERT_TRUE(Settle());
    engine::Prefs::SetInt("QEVTotalTimePlay", 5);
    engine::Prefs::SetInt("is_first_session_time", 1);
    Press("btnBack");
    engine::Engine::Step(1.0f / 60);
    // The new hub deleted the tracker keys when it was created, before its config request.
    EXPECT_FALSE(engine::Prefs::HasKey("is_first_session_time"));
    const size_t logins = Logins();
    ASSERT_TRUE(StepUntil([] { return TextOf("txtLoginStatus") == "QEV Logged"; }));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Logins(), logins + 1);
    // One hub's handlers, not one per visit (beside the one of the in-house ad controller, which is
    // kept with the first ad manager).
    EXPECT_EQ(qev::QEVClient::OnLoginSuccess.size(), loginHandlers + (adsVisited ? 1 : 0));
    EXPECT_EQ(qev::QEVClient::OnApiError.size(), errorHandlers);
    EXPECT_EQ(qev::NotificationManager::OnLog.size(), logHandlers);
  }
  // One SDK client for the whole run.
  EXPECT_EQ(engine::Object::FindObjectsOfType<qev::QEVCore>(false).size(), 1u);
}

TEST_F(SamplesTest, AReloginRepeatsThePropertiesRequestAndApiErrorsAreLogged) {
  StartHub();
  const size_t reads = standIn.server().RequestCount(backend::UserService::kPropertiesPath);
  qev::QEVClient::OnLoginSuccess.Invoke();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(standIn.server().RequestCount(backend::UserService::kPropertiesPath), reads + 1);
  qev::QEVClient::OnApiError.Invoke("http://x/api/y", 502, "Connection Error");
  EXPECT_TRUE(Wrote("apiUrl: http://x/api/y - 502"));
  EXPECT_TRUE(Wrote("error: Connection Error"));
  // Logged in, a failed re-login leaves the status as it is.
  const qev::QEVClient* sdk = qev::QEVClient::GetInstance();
  qev::QEVClient::OnApiError.Invoke(qev::DomainHelper::GetLoginUrl(sdk->GetRequestContentType()), 502, "Connection Error");
  EXPECT_EQ(TextOf("txtLoginStatus"), "QEV Logged");
}

TEST_F(SamplesTest, TheHubButtonsOpenEverySampleAndBackLeadsHome) {
  StartHub();
  const std::pair<const char*, const char*> buttons[] = {{"btnAdsInhouse", "SampleAdsScene"},
                                                         {"btnLeaderboard", "LeaderBoardScene"},
                                                         {"btnNotification", "TestNotification"},
                                                         {"btnApiTour", "QEVSampleScene"},
                                                         {"btnDuration", "DurationSampleScene"},
                                                         {"btnEventBatch", "EventBatchScene"}};
  for (const auto& [button, scene] : buttons) {
    SCOPED_TRACE(scene);
    Press(button);
    engine::Engine::Step(1.0f / 60);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), scene);
    Press("btnBack");
    engine::Engine::Step(1.0f / 60);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "MainSampleScene");
  }
}

}  // namespace
}  // namespace samples::testing
