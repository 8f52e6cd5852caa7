#include <gtest/gtest.h>

#include "sdk/analytics/qev_analytics.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {
namespace {

using backend::CoreService;
using backend::Script;

class ConfigTest : public ClientTest {
 protected:
  // Steps frames until the callback has run and returns what it was given. The result is empty if
  // no callback came within StepUntil's limit, so callers assert on it first.
  std::optional<ConfigResponse> FetchConfig(QEVCore* c, const std::string& deviceId = "device-7") {
    std::optional<ConfigResponse> received;
    c->GetConfig([&](const ConfigResponse& response) { received = response; }, deviceId);
    StepUntil([&] { return received.has_value(); });
    return received;
  }
};

TEST_F(ConfigTest, FullConfigReplacesTheEventTableAndTheSourceHosts) {
  const std::string other = "http://127.0.0.1:9";
  standIn.core().SetConfig({{"environment", 1},
                            {"data", "x"},
                            {"enableLogError", true},
                            {"eventTypes", {{"level_log", 0}, {"ads_log", 1}}},
                            {"domains",
                             {{"game", other}, {"qevProd", other}, {"qevDev", standIn.BaseUrl()}, {"sso", other},
                              {"ads", other}, {"qevAnalytic", other}, {"qevSessionTime", other}}}});
  // The space, ampersand, slash and question mark have a meaning in a URL, so the ids arrive
  // unchanged at the backend only if the client escapes them.
  QEVCore* c = MakeClient("app 1&2");
  const auto config = FetchConfig(c, "dev/ice?");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->environment, Environment::Development);
  EXPECT_TRUE(c->enableLogError);
  // The table is replaced and not merged: two rows remain, none of the defaults.
  EXPECT_EQ(c->EventTypes().size(), 2u);
  EXPECT_EQ(c->EventTypes().at("level_log"), analytics::EventType::SendNow);
  EXPECT_EQ(DomainHelper::_domainGame.Get(), other);
  EXPECT_EQ(DomainHelper::domainGame.Get(), standIn.BaseUrl()) << "active hosts change with the environment only";
  const auto queries = standIn.core().ConfigQueries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].appId, "app 1&2");
  EXPECT_EQ(queries[0].deviceId, "dev/ice?");
  EXPECT_EQ(queries[0].platform, "1");
  const auto raw = standIn.server().Requests(CoreService::kConfigPath).at(0).call;
  EXPECT_EQ(raw.Header("Content-Type"), "application/json");
  EXPECT_EQ(raw.Header("PackageName"), "com.oneline.puzzle");

  c->SetEnvironment(config->environment);
  EXPECT_EQ(DomainHelper::domainAnalytic.Get(), standIn.BaseUrl());
  c->Init();
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }));
  // The device id given to the config fetch is kept and used again at login.
  EXPECT_EQ(standIn.core().Logins().at(0).deviceId, "dev/ice?");
}

TEST_F(ConfigTest, EmptyMapsKeepTheTableAndHosts) {
  standIn.core().SetConfig({{"environment", 0}, {"data", ""}, {"eventTypes", nlohmann::json::object()}, {"domains", nlohmann::json::object()}});
  QEVCore* c = MakeClient();
  // A marker row: it would vanish if an empty map replaced the table.
  c->EventTypes()["kept"] = analytics::EventType::SendNow;
  ASSERT_TRUE(FetchConfig(c));
  EXPECT_EQ(c->EventTypes().size(), 11u) << "the ten default rows and the added one";
  EXPECT_EQ(c->EventTypes().at("kept"), analytics::EventType::SendNow);
  EXPECT_EQ(DomainHelper::_domainAds.Get(), standIn.BaseUrl());
}

TEST_F(ConfigTest, DomainsMissingAKeyReplaceTheEarlierHostsAndGiveTheDefaultConfig) {
  const std::string other = "http://127.0.0.1:9";
  // The ads, qevAnalytic and qevSessionTime keys are left out. Hosts that are present, such as
  // sso, are still taken over, the ads host keeps its value, and the caller gets Production
  // although environment 1 was sent.
  standIn.core().SetConfig({{"environment", 1}, {"domains", {{"game", other}, {"qevProd", other}, {"qevDev", other}, {"sso", other}}}});
  QEVCore* c = MakeClient();
  const auto config = FetchConfig(c);
  ASSERT_TRUE(config);
  EXPECT_EQ(config->environment, Environment::Production);
  EXPECT_EQ(config->data, "");
  EXPECT_EQ(DomainHelper::_domainSSO.Get(), other);
  EXPECT_EQ(DomainHelper::_domainAds.Get(), standIn.BaseUrl());
}

TEST_F(ConfigTest, FailuresGiveTheDefaultConfig) {
  struct Case {
    const char* what;
    Script script;
  } cases[] = {
      {"server error", Script{.status = 500}},
      {"not JSON", Script{.body = "<html>"}},
      {"dropped", Script{.closeConnection = true}},
  };
  for (const Case& test : cases) {
    // Drops the previous case's script, so that only this failure is in play.
    standIn.server().ClearScripts();
    standIn.server().AddScript(CoreService::kConfigPath, test.script);
    QEVCore* c = MakeClient();
    const auto config = FetchConfig(c);
    // The callback must run even on failure, since a caller waiting for the configuration would
    // otherwise never go on.
    ASSERT_TRUE(config) << test.what;
    EXPECT_EQ(config->environment, Environment::Production) << test.what;
    EXPECT_EQ(config->data, "") << test.what;
    EXPECT_TRUE(config->domains.empty()) << test.what;
    // Removes this case's client before the next pass makes a new one.
    engine::Engine::Reset();
  }
}

TEST_F(ConfigTest, OfflineWaitsForTheNetworkThenAppliesOnlyTheFlag) {
  standIn.core().SetConfig({{"environment", 1}, {"enableLogError", true}, {"eventTypes", {{"a", 0}}},
                            {"domains", {{"game", "http://127.0.0.1:9"}}}});
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  QEVCore* c = MakeClient();
  std::optional<ConfigResponse> received;
  c->GetConfig([&](const ConfigResponse& response) { received = response; });
  // Five seconds offline bring neither a callback nor a request: the fetch waits and does not fall
  // back to the default configuration.
  StepFor(5);
  EXPECT_FALSE(received);
  EXPECT_EQ(standIn.server().RequestCount(CoreService::kConfigPath), 0u);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(StepUntil([&] { return received.has_value(); }));
  EXPECT_EQ(standIn.server().RequestCount(CoreService::kConfigPath), 1u);
  EXPECT_EQ(received->environment, Environment::Development);
  // The backend did send a domain, but a fetch begun offline hands over none, while environment
  // and the error-log flag come through.
  EXPECT_TRUE(received->domains.empty());
  EXPECT_TRUE(c->enableLogError);
  EXPECT_EQ(c->EventTypes(), QEVAnalytics::InitEventType()) << "the offline path applies only the flag";
  EXPECT_EQ(DomainHelper::_domainGame.Get(), standIn.BaseUrl());
}

}  // namespace
}  // namespace qev::testing
