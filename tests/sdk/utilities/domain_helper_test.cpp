#include <gtest/gtest.h>

#include <thread>

#include "engine/core/log.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {
namespace {

struct Active {
  std::string qev, sso, game, ads, analytic, session, config;
};

Active ActiveHosts() {
  return {DomainHelper::domainQEV, DomainHelper::domainSSO, DomainHelper::domainGame, DomainHelper::domainAds,
          DomainHelper::domainAnalytic, DomainHelper::domainSessionTime, DomainHelper::domainQEVConfig};
}

const std::map<std::string, std::string> kFullMap = {
    {"game", "https://game.test"},         {"qevProd", "https://prod.test"}, {"qevDev", "https://dev.test:8443"},
    {"sso", "https://sso.test"},           {"ads", "https://ads.test"},      {"qevAnalytic", "https://analytic.test"},
    {"qevSessionTime", "https://time.test"}};

class HostTable : public ::testing::Test {
 protected:
  void SetUp() override { DomainHelper::ResetToBuiltIn(); }
  void TearDown() override { DomainHelper::ResetToBuiltIn(); }
};

TEST_F(HostTable, BuiltInEnvironments) {
  DomainHelper::SetDomain(Environment::Production);
  Active a = ActiveHosts();
  EXPECT_EQ(a.qev, QEV_TEST_HOST_PROD);
  EXPECT_EQ(a.sso, QEV_TEST_HOST_SSO);
  EXPECT_EQ(a.game, QEV_TEST_HOST_GAME);
  EXPECT_EQ(a.ads, QEV_TEST_HOST_ADS);
  EXPECT_EQ(a.analytic, QEV_TEST_HOST_ANALYTIC);
  EXPECT_EQ(a.session, QEV_TEST_HOST_SESSION_TIME);
  EXPECT_EQ(a.config, QEV_TEST_HOST_CONFIG);

  DomainHelper::SetDomain(Environment::Development);
  a = ActiveHosts();
  for (const std::string& host : {a.qev, a.sso, a.game, a.ads, a.analytic, a.session}) EXPECT_EQ(host, QEV_TEST_HOST_DEV);
  EXPECT_EQ(a.config, QEV_TEST_HOST_CONFIG);

  DomainHelper::SetDomain(static_cast<Environment>(7));
  EXPECT_EQ(std::string(DomainHelper::domainQEV), QEV_TEST_HOST_DEV);
}

TEST_F(HostTable, FullRemoteMapThenEnvironments) {
  DomainHelper::SetDomain(kFullMap);
  EXPECT_EQ(std::string(DomainHelper::domainGame), QEV_TEST_HOST_GAME);  // active hosts wait for the next selection

  DomainHelper::SetDomain(Environment::Development);
  Active a = ActiveHosts();
  for (const std::string& host : {a.qev, a.sso, a.game, a.ads, a.analytic, a.session}) EXPECT_EQ(host, "https://dev.test:8443");
  EXPECT_EQ(a.config, QEV_TEST_HOST_CONFIG);

  DomainHelper::SetDomain(Environment::Production);
  a = ActiveHosts();
  EXPECT_EQ(a.qev, "https://prod.test");
  EXPECT_EQ(a.sso, "https://sso.test");
  EXPECT_EQ(a.game, "https://game.test");
  EXPECT_EQ(a.ads, "https://ads.test");
  EXPECT_EQ(a.analytic, "https://analytic.test");
  EXPECT_EQ(a.session, "https://time.test");
}

TEST_F(HostTable, PartialMapStopsAtTheMissingKey) {
  auto partial = kFullMap;
  partial.erase("ads");
  EXPECT_THROW(DomainHelper::SetDomain(partial), std::out_of_range);
  EXPECT_EQ(std::string(DomainHelper::_domainGame), "https://game.test");
  EXPECT_EQ(std::string(DomainHelper::_domainQEVProd), "https://prod.test");
  EXPECT_EQ(std::string(DomainHelper::_domainQEVDev), "https://dev.test:8443");
  EXPECT_EQ(std::string(DomainHelper::_domainSSO), "https://sso.test");
  EXPECT_EQ(std::string(DomainHelper::_domainAds), QEV_TEST_HOST_ADS);
  EXPECT_EQ(std::string(DomainHelper::_domainAnalytic), QEV_TEST_HOST_ANALYTIC);
  EXPECT_EQ(std::string(DomainHelper::domainGame), QEV_TEST_HOST_GAME);
}

TEST_F(HostTable, InvalidRemoteHostsAreLoggedAndIgnored) {
  const char* rejected[] = {
      "",
      "game.test",
      "http://game.test",
      "ftp://game.test",
      "https://",
      "https://game.test/",
      "https://game.test/api",
      "https://game.test?x=1",
      "https://game.test#f",
      "https://user:pw@game.test",
      "https://game.test:0",
      "https://game.test:65536",
      "https://game.test:",
      "https://ga me.test",
      "http://127.0.0.1.evil.test",
      "http://[::2]:80",
      "javascript:alert(1)",
  };
  for (const char* value : rejected) {
    engine::LogCapture log;
    auto domains = kFullMap;
    domains["game"] = value;
    DomainHelper::SetDomain(domains);
    EXPECT_EQ(std::string(DomainHelper::_domainGame), QEV_TEST_HOST_GAME) << value;
    EXPECT_EQ(std::string(DomainHelper::_domainQEVProd), "https://prod.test") << value;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "host \"game\"")) << value;
  }
  for (const char* value : {"http://127.0.0.1:8080", "http://localhost:1", "http://[::1]:9", "https://10.0.0.1:443", "https://A-b.c"}) {
    EXPECT_TRUE(DomainHelper::IsAcceptedHost(value)) << value;
  }
}

TEST_F(HostTable, OneBackendTakesEveryHostInBothEnvironments) {
  const Active builtIn = ActiveHosts();
  for (const char* refused : {"http://backend.test", "https://backend.test/api", "backend.test", ""}) {
    EXPECT_FALSE(DomainHelper::PointAllHostsAt(refused)) << refused;
    EXPECT_EQ(ActiveHosts().qev, builtIn.qev);
    EXPECT_EQ(ActiveHosts().config, builtIn.config);
  }
  ASSERT_TRUE(DomainHelper::PointAllHostsAt("http://127.0.0.1:4100"));
  for (Environment environment : {Environment::Production, Environment::Development}) {
    DomainHelper::SetDomain(environment);
    const Active a = ActiveHosts();
    for (const std::string& host : {a.qev, a.sso, a.game, a.ads, a.analytic, a.session, a.config}) {
      EXPECT_EQ(host, "http://127.0.0.1:4100");
    }
  }
}

TEST_F(HostTable, UrlsFollowTheBodyFormat) {
  DomainHelper::_domainSSO = "http://127.0.0.1:5000";
  DomainHelper::_domainAnalytic = "http://127.0.0.1:5001";
  DomainHelper::SetDomain(Environment::Production);
  EXPECT_EQ(DomainHelper::GetLoginUrl(RequestContentType::MessagePack), "http://127.0.0.1:5000/api/auth/sdk/login");
  EXPECT_EQ(DomainHelper::GetLoginUrl(RequestContentType::Json), "http://127.0.0.1:5000/api/auth/login");
  EXPECT_EQ(DomainHelper::GetLogEventUrl(RequestContentType::MessagePack), "http://127.0.0.1:5001/api/analytic/log/event/batch");
  EXPECT_EQ(DomainHelper::GetLogEventUrl(RequestContentType::Json), "http://127.0.0.1:5001/api/analytic/log/eventbatch");
  EXPECT_EQ(DomainHelper::GetConfigUrl(), std::string(QEV_TEST_HOST_CONFIG) + "/api/config");
  EXPECT_EQ(DomainHelper::FormatUrl("a", "/b?c={0}"), "a/b?c={0}");
}

TEST_F(HostTable, ReadersSeeWholeValuesWhileHostsChange) {
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop) {
      const std::string url = DomainHelper::GetLogEventUrl(RequestContentType::MessagePack);
      ASSERT_TRUE(url == "https://one.test/api/analytic/log/event/batch" || url == "https://two.test/api/analytic/log/event/batch" ||
                  url == std::string(QEV_TEST_HOST_ANALYTIC) + "/api/analytic/log/event/batch")
          << url;
    }
  });
  for (int i = 0; i < 2000; ++i) DomainHelper::domainAnalytic = i % 2 ? "https://one.test" : "https://two.test";
  stop = true;
  reader.join();
}

}  // namespace
}  // namespace qev
