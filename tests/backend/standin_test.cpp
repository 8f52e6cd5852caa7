#include <chrono>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <msgpack.hpp>

#include "backend/standin_backend.h"

namespace backend {
namespace {

using namespace std::chrono_literals;

std::string LoginBody(const std::string& appId, const std::string& deviceId) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> pk(buffer);
  pk.pack_array(13);
  pk.pack(appId);
  pk.pack(deviceId);
  pk.pack(std::string("1.0"));
  pk.pack(1);
  pk.pack(std::string("com.oneline.puzzle"));
  pk.pack(std::string("1.2.1.1"));
  for (int i = 0; i < 5; ++i) pk.pack(std::string("x"));
  pk.pack(8);
  pk.pack(3712);
  return std::string(buffer.data(), buffer.size());
}

class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(standIn.Start(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", standIn.server().port());
    client->set_read_timeout(5, 0);
  }

  wire::LoginAnswer Login() {
    auto res = client->Post(CoreService::kLoginPath, LoginBody("app", "device-1"), "application/x-msgpack");
    EXPECT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    msgpack::object_handle handle = msgpack::unpack(res->body.data(), res->body.size());
    const msgpack::object_array& a = handle.get().via.array;
    EXPECT_EQ(a.size, 9u);
    wire::LoginAnswer answer;
    answer.accessToken = a.ptr[0].as<std::string>();
    answer.utcTime = a.ptr[1].as<std::int64_t>();
    answer.userId = a.ptr[2].as<std::string>();
    answer.logBatchSize = a.ptr[3].as<std::int32_t>();
    answer.delayTimeSendScore = a.ptr[4].as<std::int32_t>();
    answer.delaySendTimePlay = a.ptr[5].as<std::int32_t>();
    answer.isTest = a.ptr[6].as<bool>();
    answer.isNew = a.ptr[7].as<bool>();
    answer.allowTracking = a.ptr[8].as<bool>();
    return answer;
  }

  httplib::Result PostBatch(const std::string& token, const std::vector<wire::Event>& events) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client->Post(CoreService::kEventBatchPath, headers, wire::EncodeEventBatch(events), "application/x-msgpack");
  }

  StandInBackend standIn;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(StandInTest, LoginIssuesTokensWithTheSettingsAndRecordsTheRequest) {
  LoginSettings settings;
  settings.logBatchSize = 25;
  settings.isNew = true;
  settings.clockOffsetSeconds = 3600;
  standIn.core().SetLoginSettings(settings);

  const wire::LoginAnswer first = Login();
  const wire::LoginAnswer second = Login();
  EXPECT_FALSE(first.accessToken.empty());
  EXPECT_NE(first.accessToken, second.accessToken);
  EXPECT_EQ(first.logBatchSize, 25);
  EXPECT_EQ(first.delayTimeSendScore, 20);
  EXPECT_TRUE(first.isNew);
  EXPECT_TRUE(first.allowTracking);
  EXPECT_EQ(first.userId, "user-device-1");
  const std::int64_t hourAhead = wire::UtcNowTicks() + 3600LL * 10'000'000;
  EXPECT_NEAR(static_cast<double>(first.utcTime), static_cast<double>(hourAhead), 60.0 * 10'000'000);

  const auto logins = standIn.core().Logins();
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[0].appId, "app");
  EXPECT_EQ(logins[0].pkName, "com.oneline.puzzle");
  EXPECT_EQ(logins[0].processorCount, 8);
  EXPECT_EQ(logins[0].systemMemorySize, 3712);
  EXPECT_EQ(standIn.core().IssuedTokens().size(), 2u);
}

TEST_F(StandInTest, LoginRejectsMalformedAndIncompleteBodies) {
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"not msgpack", "\xc1"},
      {"short array", std::string("\x93\xa1" "a\xa1" "b\xa1" "c")},
      {"empty device id", LoginBody("app", "")},
  };
  for (const Case& c : cases) {
    auto res = client->Post(CoreService::kLoginPath, c.body, "application/x-msgpack");
    ASSERT_TRUE(res) << c.what;
    EXPECT_EQ(res->status, 400) << c.what;
    EXPECT_NE(res->body.find("\"Message\""), std::string::npos) << c.what;
  }
  EXPECT_TRUE(standIn.core().IssuedTokens().empty());
}

TEST_F(StandInTest, EventBatchNeedsAValidTokenAndRecordsDecodedEvents) {
  const std::vector<wire::Event> events = {{"level_log", {{"targetLevel", "3"}, {"utcTime", "1"}}}, {"ads_log", {}}};
  auto anonymous = PostBatch("", events);
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);
  EXPECT_EQ(PostBatch("forged", events)->status, 401);

  const std::string token = Login().accessToken;
  auto accepted = PostBatch(token, events);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  const auto batches = standIn.core().Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].token, token);
  ASSERT_EQ(batches[0].events.size(), 2u);
  EXPECT_EQ(batches[0].events[0].name, "level_log");
  EXPECT_EQ(batches[0].events[0].Find("targetLevel"), "3");
  EXPECT_EQ(standIn.core().EventCount(), 2u);

  standIn.core().RevokeTokens();
  EXPECT_EQ(PostBatch(token, events)->status, 401);
  const std::string fresh = Login().accessToken;
  EXPECT_EQ(PostBatch(fresh, events)->status, 200);

  httplib::Headers headers{{"Authorization", "Bearer " + fresh}};
  EXPECT_EQ(client->Post(CoreService::kEventBatchPath, headers, "\x91\x01", "application/x-msgpack")->status, 400);
  EXPECT_EQ(client->Post(CoreService::kEventBatchPath, headers, "[]", "application/json")->status, 415);
  EXPECT_EQ(standIn.core().Batches().size(), 2u);
}

TEST_F(StandInTest, ConfigAnswersDefaultHostsOrTheScriptedConfigAndRecordsQueries) {
  auto res = client->Get("/api/config?appId=a%20b&deviceId=d%26e&platform=1");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  const auto config = nlohmann::json::parse(res->body);
  EXPECT_EQ(config["environment"], 0);
  EXPECT_EQ(config["domains"]["qevAnalytic"], standIn.BaseUrl());
  EXPECT_EQ(config["domains"].size(), 7u);
  const auto queries = standIn.core().ConfigQueries();
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0].appId, "a b");
  EXPECT_EQ(queries[0].deviceId, "d&e");
  EXPECT_EQ(queries[0].platform, "1");

  standIn.core().SetConfig({{"environment", 1}, {"eventTypes", {{"level_log", 0}}}});
  EXPECT_EQ(nlohmann::json::parse(client->Get("/api/config?appId=a")->body)["environment"], 1);
  EXPECT_EQ(client->Get("/api/config")->status, 400);
}

TEST_F(StandInTest, ScriptsOverrideStatusBodyAndApplyEveryNthAndLimitedTimes) {
  StandInServer& server = standIn.server();
  server.AddScript(CoreService::kConfigPath, Script{.status = 401, .times = 1});
  server.AddScript(CoreService::kConfigPath, Script{.status = 500, .body = R"({"Message":"boom"})", .every = 3});
  const int expected[] = {401, 200, 500, 200, 200, 500};
  for (int i = 0; i < 6; ++i) {
    auto res = client->Get("/api/config?appId=a");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, expected[i]) << "request " << i;
    if (expected[i] == 500) {
      EXPECT_EQ(res->body, R"({"Message":"boom"})");
    }
  }
  const auto recorded = server.Requests(CoreService::kConfigPath);
  ASSERT_EQ(recorded.size(), 6u);
  EXPECT_TRUE(recorded[0].scripted);
  EXPECT_FALSE(recorded[1].scripted);
  // Scripted failures never reach the endpoint.
  EXPECT_EQ(standIn.core().ConfigQueries().size(), 3u);

  server.ClearScripts();
  server.AddScript(CoreService::kConfigPath, Script{.status = 600, .body = R"({"Message":"maintenance"})"});
  EXPECT_EQ(client->Get("/api/config?appId=a")->status, 600);
}

TEST_F(StandInTest, DelayHoldsTheAnswerAndStopCutsItShort) {
  standIn.server().AddScript(CoreService::kConfigPath, Script{.delay = 300ms, .times = 1});
  const auto start = std::chrono::steady_clock::now();
  auto res = client->Get("/api/config?appId=a");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

  standIn.server().AddScript(CoreService::kConfigPath, Script{.delay = 60s});
  std::thread slow([this] { client->Get("/api/config?appId=a"); });
  ASSERT_TRUE(standIn.server().WaitForRequests(CoreService::kConfigPath, 1, 5s));
  std::this_thread::sleep_for(50ms);
  const auto stopStart = std::chrono::steady_clock::now();
  standIn.Stop();
  slow.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stopStart, 10s);
}

TEST_F(StandInTest, ClosedConnectionRunsTheEndpointThenDropsTheAnswer) {
  const std::string token = Login().accessToken;
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.closeConnection = true, .times = 1});
  auto dropped = PostBatch(token, {{"e", {}}});
  EXPECT_FALSE(dropped) << "the client must not see a complete answer";
  const auto recorded = standIn.server().Requests(CoreService::kEventBatchPath);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_TRUE(recorded[0].dropped);
  EXPECT_EQ(standIn.core().EventCount(), 1u);
  auto next = PostBatch(token, {{"e", {}}});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

TEST_F(StandInTest, UnknownPathsAnswer404AndPrefixRoutesMatch) {
  EXPECT_EQ(client->Get("/api/nothing")->status, 404);
  standIn.server().Route("GET", "/api/giftcode/sdk/check/*", [](const Call& call) { return Reply::Text(call.path); });
  auto res = client->Get("/api/giftcode/sdk/check/ABC");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "/api/giftcode/sdk/check/ABC");
}

// Start returns once the server listens, so a Stop right after it finds a running server to stop
// (it used to wait for ever on a listen thread that had not begun yet).
TEST(StandInServerTest, StopRightAfterStartReturns) {
  for (int i = 0; i < 50; ++i) {
    StandInServer server;
    ASSERT_NE(server.Start(), 0);
    EXPECT_TRUE(server.running());
    server.Stop();
    EXPECT_FALSE(server.running());
  }
}

}  // namespace
}  // namespace backend
