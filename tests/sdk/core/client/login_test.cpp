#include <climits>

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {
namespace {

using backend::CoreService;
using backend::LoginSettings;
using backend::Script;

class LoginTest : public ClientTest {};

TEST_F(LoginTest, InitLogsInWithTheMessagePackLoginAndAppliesTheAnswer) {
  LoginSettings settings;
  settings.isNew = true;
  settings.clockOffsetSeconds = 3600;
  standIn.core().SetLoginSettings(settings);
  int raised = 0;
  QEVClient::OnLoginSuccess.Add([&] { ++raised; });
  engine::LogCapture log;

  QEVCore* c = MakeClient(" app-1 ");
  EXPECT_EQ(c->GetServerUtcTime().time_since_epoch().count() / 10'000'000, UtcNow().time_since_epoch().count() / 10'000'000);
  ASSERT_TRUE(LogIn(c));

  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "QEV Environment: Production"));
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(c->IsNewUser());
  EXPECT_TRUE(c->IsAllowTracking());
  EXPECT_NEAR(c->DiffSecondWithServer, 3600, 30);
  EXPECT_EQ(c->qevToken.Get(), standIn.core().IssuedTokens().at(0));
  const auto logins = standIn.core().Logins();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].appId, "app-1");
  EXPECT_EQ(logins[0].version, "1.0.3");
  EXPECT_EQ(logins[0].os, 1);
  EXPECT_EQ(logins[0].pkName, "com.oneline.puzzle");
  EXPECT_EQ(logins[0].sdkVersion, "1.2.1.1");
  const auto request = standIn.server().Requests(CoreService::kLoginPath).at(0).call;
  EXPECT_EQ(request.Header("Content-Type"), "application/x-msgpack");
  EXPECT_EQ(request.Header("PackageName"), "com.oneline.puzzle");
  EXPECT_EQ(request.Header("Authorization"), "");
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(c->qevToken.Get()), std::string::npos) << line.text;
}

TEST_F(LoginTest, ConnectionFailuresRetryEveryTenScaledSecondsWithinTheBudget) {
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 502});
  QEVCore* c = MakeClient("app-1", 3);
  c->Init();
  ASSERT_TRUE(StepUntil([&] { return Logins() == 1; }));
  StepFor(9.5f);
  EXPECT_EQ(Logins(), 1u);
  ASSERT_TRUE(StepUntil([&] { return Logins() == 2; }));
  StepFor(9.5f);
  EXPECT_EQ(Logins(), 2u);
  ASSERT_TRUE(StepUntil([&] { return Logins() == 3; }));
  StepFor(30);
  EXPECT_EQ(Logins(), 3u);
  EXPECT_FALSE(c->IsLoggedIn());
}

// A backend down for longer than the budget lasts: logins go on about once a minute, and the
// session logs in and delivers what it queued once the backend is back.
TEST_F(LoginTest, AfterTheBudgetIsSpentLoginsGoOnAboutOnceAMinuteUntilOneSucceeds) {
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 502});
  QEVCore* c = MakeClient("app-1", 3);
  c->Init();
  for (int i = 0; i < 30; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(StepUntil([&] { return Logins() == 3; }));
  // Each attempt's time on the real-time clock, over six minutes of outage.
  std::vector<double> at;
  for (size_t seen = Logins(); engine::Time::realtimeSinceStartupAsDouble() < 380;) {
    StepFor(0.25f, 0.25f);
    if (Logins() > seen) {
      seen = Logins();
      at.push_back(engine::Time::realtimeSinceStartupAsDouble());
    }
  }
  ASSERT_GE(at.size(), 4u) << "attempts after the budget was spent";
  EXPECT_LE(at.size(), 6u);
  for (size_t i = 1; i < at.size(); ++i) {
    const double gap = at[i] - at[i - 1];
    EXPECT_GE(gap, 60 * 0.8 - 0.5) << "attempt " << i;
    EXPECT_LE(gap, 60 * 1.2 + 0.5) << "attempt " << i;
  }
  EXPECT_FALSE(c->IsLoggedIn());
  EXPECT_EQ(DeliveredEvents(), 0u);

  standIn.server().ClearScripts();
  const double back = engine::Time::realtimeSinceStartupAsDouble();
  while (!c->IsLoggedIn() && engine::Time::realtimeSinceStartupAsDouble() - back < 80) StepFor(0.25f, 0.25f);
  ASSERT_TRUE(c->IsLoggedIn()) << "logged in within a slow round of the backend's return";
  ASSERT_TRUE(StepUntil([&] {
    c->WaitForBackgroundSends();
    return DeliveredEvents() == 30;
  }));
  // Logged in, the slow logins stop.
  const size_t logins = Logins();
  StepFor(150, 0.25f);
  EXPECT_EQ(Logins(), logins);
}

TEST_F(LoginTest, MaintenanceEndsTheLoginsAfterTheBudgetToo) {
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 502});
  QEVCore* c = MakeClient("app-1", 1);
  c->Init();
  ASSERT_TRUE(StepUntil([&] { return Logins() == 1; }));
  standIn.server().ClearScripts();
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 600, .body = R"({"Message":"back at noon"})"});
  StepFor(90, 0.25f);
  ASSERT_EQ(Logins(), 2u) << "one slow attempt, answered with maintenance";
  StepFor(200, 0.25f);
  EXPECT_EQ(Logins(), 2u);
  EXPECT_FALSE(c->IsLoggedIn());
}

TEST_F(LoginTest, OfflineStartWaitsForTheNetworkWithoutSpendingTheBudget) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::vector<std::int64_t> errors;
  QEVClient::OnApiError.Add([&](const std::string&, std::int64_t code, const std::string&) { errors.push_back(code); });
  QEVCore* c = MakeClient("app-1", 2);
  c->Init();
  for (int i = 0; i < 30; ++i) c->AddLogRequestToQueue(Event("e", i));
  StepFor(240, 0.25f);  // four minutes offline, far more than the budget's retries would last
  EXPECT_EQ(Logins(), 0u);
  EXPECT_TRUE(errors.empty()) << "nothing was attempted";
  EXPECT_EQ(c->retryCount, 2);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }));
  EXPECT_EQ(Logins(), 1u);
  ASSERT_TRUE(StepUntil([&] {
    c->WaitForBackgroundSends();
    return DeliveredEvents() == 30;
  }));
}

TEST_F(LoginTest, UnauthorizedLoginLogsClearsAndRetriesAtOnceUntilTheBudgetIsSpent) {
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 401});
  engine::LogCapture log;
  QEVCore* c = MakeClient("app-1", 3);
  c->logRuntime = true;
  c->Init();
  ASSERT_TRUE(StepUntil([&] { return Logins() == 3; }));
  StepFor(15);
  EXPECT_EQ(Logins(), 3u);
  EXPECT_EQ(log.Count("Fail to login: 401 Unauthorized"), 3u);
  EXPECT_FALSE(c->IsLoggedIn());
}

TEST_F(LoginTest, MaintenanceStopsLoggingInAndRaisesOnMaintain) {
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 600, .body = R"({"Message":"back at noon"})"});
  std::vector<std::string> notices;
  QEVClient::OnMaintain.Add([&](const std::string& message) { notices.push_back(message); });
  QEVCore* c = MakeClient();
  c->Init();
  ASSERT_TRUE(StepUntil([&] { return !notices.empty(); }));
  StepFor(25);
  EXPECT_EQ(notices, std::vector<std::string>{"back at noon"});
  EXPECT_EQ(Logins(), 1u);
  EXPECT_FALSE(c->IsLoggedIn());
}

TEST_F(LoginTest, TimeOutCountsAsAConnectionErrorAndRetries) {
  standIn.server().AddScript(CoreService::kLoginPath, Script{.delay = std::chrono::milliseconds(2500), .times = 1});
  std::vector<std::int64_t> errors;
  QEVClient::OnApiError.Add([&](const std::string&, std::int64_t code, const std::string&) { errors.push_back(code); });
  QEVCore* c = MakeClient();
  c->requestTimeOut = 1;
  c->Init();
  ASSERT_TRUE(StepUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, std::vector<std::int64_t>{502});
  EXPECT_FALSE(c->IsLoggedIn());
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }, 20));
}

TEST_F(LoginTest, AnswersThatCannotBeAppliedLeaveNothingHalfDoneAndRetry) {
  struct Case {
    const char* what;
    LoginSettings settings;
  };
  LoginSettings outOfRange;
  outOfRange.utcTime = INT64_MAX;
  outOfRange.logBatchSize = 25;
  LoginSettings controlToken;
  controlToken.accessToken = std::string("ab\ncd");
  LoginSettings emptyToken;
  emptyToken.accessToken = std::string();
  for (const Case& test : {Case{"utcTime out of range", outOfRange}, Case{"control characters", controlToken},
                           Case{"empty token", emptyToken}}) {
    SCOPED_TRACE(test.what);
    standIn.core().SetLoginSettings(test.settings);
    int raised = 0;
    QEVClient::OnLoginSuccess.Clear();
    QEVClient::OnLoginSuccess.Add([&] { ++raised; });
    QEVCore* c = MakeClient();
    c->Init();
    const size_t before = Logins();
    ASSERT_TRUE(StepUntil([&] { return Logins() == before + 1; }));
    StepFor(1);
    EXPECT_FALSE(c->IsLoggedIn());
    EXPECT_EQ(c->DiffSecondWithServer, 0);
    EXPECT_EQ(Constants::LogBatchSize(), 10);
    EXPECT_FALSE(c->IsAllowTracking());
    EXPECT_EQ(raised, 0);
    standIn.core().SetLoginSettings(LoginSettings{});
    ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }, 20)) << "retried after 10 s";
    EXPECT_EQ(raised, 1);
    engine::Engine::Reset();
  }
}

TEST_F(LoginTest, BatchSizeFromTheLoginAnswerOnlyWhenAboveZero) {
  for (auto [answer, expected] : {std::pair{0, 10}, std::pair{25, 25}, std::pair{50, 50}}) {
    Constants::SetLogBatchSize(10);
    LoginSettings settings;
    settings.logBatchSize = answer;
    standIn.core().SetLoginSettings(settings);
    QEVCore* c = MakeClient();
    ASSERT_TRUE(LogIn(c));
    EXPECT_EQ(Constants::LogBatchSize(), expected) << "answer " << answer;
    engine::Engine::Reset();
  }
}

TEST_F(LoginTest, EmptyAppIdOrDeviceIdNeverPostsALogin) {
  engine::LogCapture log;
  QEVCore* blank = MakeClient("   ");
  blank->Init();
  StepFor(1);
  EXPECT_TRUE(log.Contains("QEV Environment: Production"));
  engine::Engine::Reset();
  QEVCore* noDevice = MakeClient();
  noDevice->Init("");
  StepFor(1);
  EXPECT_EQ(Logins(), 0u);
}

TEST_F(LoginTest, InitTwiceResetsTheBudgetAndPostsAgain) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  c->Init();
  EXPECT_FALSE(c->IsLoggedIn());
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }));
  EXPECT_EQ(Logins(), 2u);
  EXPECT_EQ(c->retryCount, 19);
}

}  // namespace
}  // namespace qev::testing
