#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>
#include <msgpack.hpp>

#include "backend/standin_backend.h"

namespace backend {
namespace {

using namespace std::chrono_literals;

// The fields are told apart by position alone, so their order matters. The count given to
// pack_array is not checked against what follows: 2 + 4 + 5 + 2 values make the 13, and adding a
// field means raising it too. The login test reads back the package name, the 8 and the 3712, so
// changing them here changes what it must expect.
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
  // Built from pointer and length because msgpack output is binary and may hold zero bytes, at
  // which a plain C string would end.
  return std::string(buffer.data(), buffer.size());
}

// A plain TCP connection to the port on loopback (-1 when it cannot connect).
int Connect(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  // When the socket itself could not be made, the connect above is skipped and this returns the -1
  // that socket gave.
  return fd;
}

// GoogleTest builds a new fixture object for each test, so tokens, scripts, settings and records
// do not leak from one test to the next.
class StandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The port is known only after Start, so the client is made after it. A zero means the start
    // failed, and a fatal failure here keeps the test body from running.
    ASSERT_NE(standIn.Start(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", standIn.server().port());
    client->set_read_timeout(5, 0);
  }

  // Logs in as the fixed device "device-1", so repeated calls are new logins of the same user with
  // different tokens. The answer is a positional array of nine values, read back in the order the
  // backend packs them; a value of the wrong type makes as<> throw and fails the test.
  wire::LoginAnswer Login() {
    auto res = client->Post(CoreService::kLoginPath, LoginBody("app", "device-1"), "application/x-msgpack");
    EXPECT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The handle owns the memory that the array refers to, so it has to stay in scope until the
    // last field is copied out.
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

  // An empty token sends no Authorization header at all, which differs from sending a wrong one.
  // The raw result is returned, not just a status, so that a caller can also see a connection that
  // gave no answer.
  httplib::Result PostBatch(const std::string& token, const std::vector<wire::Event>& events) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client->Post(CoreService::kEventBatchPath, headers, wire::EncodeEventBatch(events), "application/x-msgpack");
  }

  StandInBackend standIn;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(StandInTest, LoginIssuesTokensWithTheSettingsAndRecordsTheRequest) {
  // Settings apply to logins made after they are set, so this comes before the first Login.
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
  // Neither this value nor allowTracking was set above: both show the defaults.
  EXPECT_EQ(first.delayTimeSendScore, 20);
  EXPECT_TRUE(first.isNew);
  EXPECT_TRUE(first.allowTracking);
  EXPECT_EQ(first.userId, "user-device-1");
  // The clock runs at 10,000,000 ticks a second, so the hour of offset is 36,000,000,000 ticks,
  // too many for 32 bits, hence the LL. The comparison allows 60 seconds either way for the time
  // between the login and this line.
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
  // Three stages of refusal: 0xc1 is a byte that msgpack never uses; 0x93 opens a sound array, but
  // of three one-letter strings instead of thirteen values; the last body is complete but names no
  // device. The literal is split after each \xa1 because a hex escape swallows every hex digit
  // that follows, and a, b and c are hex digits.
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
  // A refused login must leave nothing behind, so no token exists after the three attempts.
  EXPECT_TRUE(standIn.core().IssuedTokens().empty());
}

TEST_F(StandInTest, EventBatchNeedsAValidTokenAndRecordsDecodedEvents) {
  const std::vector<wire::Event> events = {{"level_log", {{"targetLevel", "3"}, {"utcTime", "1"}}}, {"ads_log", {}}};
  auto anonymous = PostBatch("", events);
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);
  // A token that was never issued is refused just like a missing one.
  EXPECT_EQ(PostBatch("forged", events)->status, 401);

  const std::string token = Login().accessToken;
  auto accepted = PostBatch(token, events);
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);
  // Three batches were posted but only the accepted one is recorded; the two refused with 401
  // leave no trace here.
  const auto batches = standIn.core().Batches();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].token, token);
  ASSERT_EQ(batches[0].events.size(), 2u);
  EXPECT_EQ(batches[0].events[0].name, "level_log");
  EXPECT_EQ(batches[0].events[0].Find("targetLevel"), "3");
  EXPECT_EQ(standIn.core().EventCount(), 2u);

  // Revoking cuts off tokens already given out but does not stop logins: the old token now gets
  // 401, and a new login gets one that works.
  standIn.core().RevokeTokens();
  EXPECT_EQ(PostBatch(token, events)->status, 401);
  const std::string fresh = Login().accessToken;
  EXPECT_EQ(PostBatch(fresh, events)->status, 200);

  httplib::Headers headers{{"Authorization", "Bearer " + fresh}};
  // These bytes are valid msgpack, an array holding the number 1, but the element is no event, so
  // the body is refused with 400. The token is good, which rules out a 401.
  EXPECT_EQ(client->Post(CoreService::kEventBatchPath, headers, "\x91\x01", "application/x-msgpack")->status, 400);
  EXPECT_EQ(client->Post(CoreService::kEventBatchPath, headers, "[]", "application/json")->status, 415);
  // The two are the first accepted batch and the one sent with the fresh token; the 400 and the
  // 415 added none.
  EXPECT_EQ(standIn.core().Batches().size(), 2u);
}

TEST_F(StandInTest, ConfigAnswersDefaultHostsOrTheScriptedConfigAndRecordsQueries) {
  // The escapes check the query decoding: %20 must become a space, and %26 must become an
  // ampersand inside the device id rather than start a new parameter.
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
  // A scripted config does not lift the need for an appId.
  EXPECT_EQ(client->Get("/api/config")->status, 400);
}

TEST_F(StandInTest, ScriptsOverrideStatusBodyAndApplyEveryNthAndLimitedTimes) {
  StandInServer& server = standIn.server();
  server.AddScript(CoreService::kConfigPath, Script{.status = 401, .times = 1});
  server.AddScript(CoreService::kConfigPath, Script{.status = 500, .body = R"({"Message":"boom"})", .every = 3});
  // The first request uses up the one-time 401. The every = 3 script then hits the third and the
  // sixth request, which shows that its count includes the first one, although another script
  // answered it; counting from the second request would put the first 500 one place later.
  const int expected[] = {401, 200, 500, 200, 200, 500};
  for (int i = 0; i < 6; ++i) {
    auto res = client->Get("/api/config?appId=a");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, expected[i]) << "request " << i;
    if (expected[i] == 500) {
      EXPECT_EQ(res->body, R"({"Message":"boom"})");
    }
  }
  // The server's own log holds scripted and normal requests alike, six here, while the endpoint
  // saw only the three that were answered with 200.
  const auto recorded = server.Requests(CoreService::kConfigPath);
  ASSERT_EQ(recorded.size(), 6u);
  EXPECT_TRUE(recorded[0].scripted);
  EXPECT_FALSE(recorded[1].scripted);
  // Scripted failures never reach the endpoint.
  EXPECT_EQ(standIn.core().ConfigQueries().size(), 3u);

  // The every = 3 script has no limit on its uses, so it is removed before the next one is tried
  // alone.
  server.ClearScripts();
  // 600 lies outside the status classes HTTP defines, yet it must reach the client unchanged.
  server.AddScript(CoreService::kConfigPath, Script{.status = 600, .body = R"({"Message":"maintenance"})"});
  EXPECT_EQ(client->Get("/api/config?appId=a")->status, 600);
}

TEST_F(StandInTest, DelayHoldsTheAnswerAndStopCutsItShort) {
  // Only a delay is given, no status, so the endpoint still answers with its normal 200, just
  // later.
  standIn.server().AddScript(CoreService::kConfigPath, Script{.delay = 300ms, .times = 1});
  const auto start = std::chrono::steady_clock::now();
  auto res = client->Get("/api/config?appId=a");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);

  standIn.server().AddScript(CoreService::kConfigPath, Script{.delay = 60s});
  // The fixture's client is used by this thread alone until the join below.
  std::thread slow([this] { client->Get("/api/config?appId=a"); });
  ASSERT_TRUE(standIn.server().WaitForRequests(CoreService::kConfigPath, 1, 5s));
  // Gives the second request time to be held in its delay before Stop is called.
  std::this_thread::sleep_for(50ms);
  const auto stopStart = std::chrono::steady_clock::now();
  standIn.Stop();
  slow.join();
  // The time covers both Stop and the join. Anything near the scripted 60 seconds would mean that
  // Stop waited for the delay to run out.
  EXPECT_LT(std::chrono::steady_clock::now() - stopStart, 10s);
}

TEST_F(StandInTest, ClosedConnectionRunsTheEndpointThenDropsTheAnswer) {
  const std::string token = Login().accessToken;
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.closeConnection = true, .times = 1});
  // The events are taken before the connection drops, so the count below is 1 although the client
  // saw a failure. From the client's side this looks the same as a batch that never arrived.
  auto dropped = PostBatch(token, {{"e", {}}});
  EXPECT_FALSE(dropped) << "the client must not see a complete answer";
  const auto recorded = standIn.server().Requests(CoreService::kEventBatchPath);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_TRUE(recorded[0].dropped);
  EXPECT_EQ(standIn.core().EventCount(), 1u);
  // The script was good for one use, so the same token and batch now go through.
  auto next = PostBatch(token, {{"e", {}}});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

TEST_F(StandInTest, UnknownPathsAnswer404AndPrefixRoutesMatch) {
  EXPECT_EQ(client->Get("/api/nothing")->status, 404);
  // The route is added while the server is already running. The star matches any ending, and the
  // handler is given the full path, not just the part after the prefix.
  standIn.server().Route("GET", "/api/giftcode/sdk/check/*", [](const Call& call) { return Reply::Text(call.path); });
  auto res = client->Get("/api/giftcode/sdk/check/ABC");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "/api/giftcode/sdk/check/ABC");
}

TEST_F(StandInTest, BodiesOverTheLimitAreRefusedWith413) {
  // 16 << 20 is 16,777,216 bytes. A body of exactly that size is still read, and gets 401 only
  // because it carries no token; one byte more gets 413 before the token matters.
  const std::size_t limit = StandInServer::kDefaultMaxBodyBytes;
  EXPECT_EQ(limit, 16u << 20);
  auto over = client->Post(CoreService::kEventBatchPath, std::string(limit + 1, 'x'), "application/x-msgpack");
  ASSERT_TRUE(over);
  EXPECT_EQ(over->status, 413);
  auto within = client->Post(CoreService::kEventBatchPath, std::string(limit, 'x'), "application/x-msgpack");
  ASSERT_TRUE(within);
  EXPECT_EQ(within->status, 401) << "read and handled";

  // A second server with a limit of 100 bytes makes the edge cheap to test, with and without an
  // announced length.
  StandInServer small;
  small.SetMaxBodyBytes(100);
  small.Route("POST", "/echo", [](const Call& call) { return Reply::Text(call.body); });
  ASSERT_NE(small.Start(), 0);
  httplib::Client smallClient("127.0.0.1", small.port());
  EXPECT_EQ(smallClient.Post("/echo", std::string(101, 'x'), "text/plain")->status, 413);
  EXPECT_EQ(smallClient.Post("/echo", std::string(100, 'x'), "text/plain")->body, std::string(100, 'x'));
  // A chunked body announces no length: it is counted as it arrives.
  auto chunked = [&](std::size_t bytes) {
    // Passing a provider without a length makes httplib send the body in chunks. At most 30 bytes
    // go at a time, so 100 bytes leave as 30, 30, 30 and 10, and 101 bytes pass the limit only
    // with the last piece of 11.
    return smallClient.Post(
        "/echo",
        [bytes](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= bytes) {
            sink.done();
            return true;
          }
          const std::string piece(std::min<std::size_t>(bytes - offset, 30), 'y');
          return sink.write(piece.data(), piece.size());
        },
        "text/plain");
  };
  EXPECT_EQ(chunked(100)->body, std::string(100, 'y'));
  auto refused = chunked(101);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 413);

  std::vector<int> statuses;
  for (const RecordedRequest& r : small.Requests("/echo")) statuses.push_back(r.status);
  // In order: 101 bytes with a length, 100 with a length, 100 chunked, 101 chunked.
  EXPECT_EQ(statuses, (std::vector<int>{413, 200, 200, 413})) << "refusals are recorded too";

  // What follows a refused body is never read as the next request: the connection closes.
  const int fd = Connect(small.port());
  ASSERT_GE(fd, 0);
  // Bounds the read loop below: if the server kept the connection open, recv would fail after ten
  // seconds instead of blocking for good.
  timeval wait{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  // The chunk size c8 is hexadecimal for 200, twice the limit. A complete GET follows in the same
  // send, so a server that went on reading after the refusal could take it for a second request.
  const std::string sent = "POST /echo HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\nc8\r\n" +
                           std::string(200, 'z') + "\r\nGET /echo HTTP/1.1\r\nHost: x\r\n\r\n";
  // MSG_NOSIGNAL makes a send to a closed connection return an error; without it, SIGPIPE could
  // end the whole test program.
  ASSERT_EQ(::send(fd, sent.data(), sent.size(), MSG_NOSIGNAL), static_cast<ssize_t>(sent.size()));
  std::string answers;
  char buffer[4096];
  for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) answers.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  // rfind with position 0 tests only the start of the text. The search from position 1 then shows
  // that no second status line follows.
  EXPECT_EQ(answers.rfind("HTTP/1.1 413", 0), 0u) << answers;
  EXPECT_EQ(answers.find("HTTP/1.1", 1), std::string::npos) << answers;
}

// A wide JSON object in a request (here a property set of 200,000 names, about 4 MB) is read and
// merged in time linear in its size: the insertion-ordered object searched its names one by one.
TEST_F(StandInTest, AWidePropertySetIsTakenWholeInOrder) {
  std::atomic<std::size_t> observed{0};
  standIn.server().SetObserver([&](const RecordedRequest& request, const nlohmann::ordered_json& arrived) {
    // The login above is a request too, so names are counted for the property path only.
    if (request.call.path == UserService::kSetPath) observed += arrived.size();
  });
  const httplib::Headers headers{{"Authorization", "Bearer " + Login().accessToken}};
  ASSERT_EQ(client->Post(UserService::kSetPath, headers, R"({"b":1,"a":2})", "application/json")->status, 200);
  // The name "a" is already stored from the first set. It comes back here with a new value, to
  // show what a merge does with a known name.
  std::string wide = R"({"a":"again")";
  for (int i = 0; i < 200000; ++i) wide += ",\"p" + std::to_string(i) + "\":" + std::to_string(i);
  wide += "}";
  auto res = client->Post(UserService::kSetPath, headers, wide, "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The second body holds "a" and 200,000 new names, so 200,001; the first held 2.
  EXPECT_EQ(observed.load(), 2u + 200001u) << "the request log read both bodies";

  const nlohmann::ordered_json stored = standIn.users().Properties("user-device-1");
  // One less than the names sent, because "a" arrived twice: b, a and p0 to p199999 make 200,002.
  // The repeated name keeps its old place, second, and takes the new value.
  ASSERT_EQ(stored.size(), 200002u);
  auto it = stored.items().begin();
  EXPECT_EQ(it.key(), "b");
  EXPECT_EQ((++it).key(), "a");
  EXPECT_EQ(it.value(), "again");
  EXPECT_EQ((++it).key(), "p0");
  EXPECT_EQ(stored["p199999"], 199999);
  const auto sets = standIn.users().Sets();
  ASSERT_EQ(sets.size(), 1u) << "the wide set is applied, but too heavy to keep as received";
  EXPECT_EQ(sets[0].body.size(), 2u);
}

// Logins are many and never end: the tokens accepted are the latest ones, the oldest forgotten first.
TEST_F(StandInTest, OnlyTheLatestTokensAreAccepted) {
  // With room for three, the tokens go: again, first, second; issuing "again" once more moves it
  // to the end, giving first, second, again; third pushes out first, and fourth pushes out second.
  // Had the repeat not counted as new, "again" would have been the first to go.
  standIn.core().SetKeptTokens(3);
  LoginSettings fixed;
  fixed.accessToken = "again";
  standIn.core().SetLoginSettings(fixed);
  Login();
  // Default settings go back to tokens that differ from login to login.
  standIn.core().SetLoginSettings(LoginSettings{});
  const std::string first = Login().accessToken;
  const std::string second = Login().accessToken;
  standIn.core().SetLoginSettings(fixed);
  Login();  // issued again: the newest now
  standIn.core().SetLoginSettings(LoginSettings{});
  const std::string third = Login().accessToken;
  const std::string fourth = Login().accessToken;

  for (const std::string& gone : {first, second}) EXPECT_FALSE(standIn.core().IsValidToken(gone)) << gone;
  for (const std::string& kept : {std::string("again"), third, fourth})
    EXPECT_TRUE(standIn.core().IsValidToken(kept)) << kept;
  EXPECT_EQ(PostBatch(first, {{"e", {}}})->status, 401);
  EXPECT_EQ(PostBatch(fourth, {{"e", {}}})->status, 200);

  // Nor can one login's user fill it: a device id heavier than the whole table is refused.
  auto heavy =
      client->Post(CoreService::kLoginPath, LoginBody("app", std::string(9u << 20, 'd')), "application/x-msgpack");
  ASSERT_TRUE(heavy);
  // The device id is 9,437,184 bytes, below the 16 MB body limit, so the login endpoint itself
  // refuses it, with 400 and not 413. The check after it shows that the refusal pushed out no
  // token.
  EXPECT_EQ(heavy->status, 400);
  EXPECT_TRUE(standIn.core().IsValidToken(fourth));
}

// One valid batch can be far heavier in memory than on the wire: a batch heavier than the kept
// records' whole budget is counted but not kept, and its request is kept without its body.
TEST_F(StandInTest, ABatchHeavierThanTheBudgetIsCountedNotKept) {
  const std::string token = Login().accessToken;
  ASSERT_EQ(PostBatch(token, {{"small", {}}})->status, 200);
  std::vector<wire::Event> heavy(120000, wire::Event{"level_log", {{"targetLevel", "3"}, {"utcTime", "1"}}});
  auto res = PostBatch(token, heavy);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // Checks the test's own premise: if events became lighter or the budget grew, the batch would be
  // kept and the lines below would fail for another reason.
  EXPECT_GT(CoreService::BatchWeight({token, heavy}), KeptRecords<ReceivedBatch>::kDefaultBudget);
  EXPECT_EQ(standIn.core().EventCount(), 120001u);
  const auto kept = standIn.core().Batches();
  // The heavy batch is not kept, and it does not push out the small one that came before it
  // either.
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].events.at(0).name, "small");

  // Here a record's weight is its own value and the budget is 10. 4 and 5 fit together as 9; 11
  // could never fit, so it is refused and the others stay; 7 would make 16, and dropping the 4
  // still leaves 12, so the 5 goes too.
  KeptRecords<std::size_t> records(
      10, [](std::size_t w) { return w; }, 10);
  EXPECT_TRUE(records.push_back(4));
  EXPECT_TRUE(records.push_back(5));
  EXPECT_FALSE(records.push_back(11));
  EXPECT_EQ(records.Snapshot(), (std::vector<std::size_t>{4, 5}));
  EXPECT_TRUE(records.push_back(7));
  EXPECT_EQ(records.Snapshot(), (std::vector<std::size_t>{7}));
}

// Clients that send a request a byte at a time must not hold the server's workers: each gets a
// bounded time to deliver its request, and fresh requests are answered meanwhile.
TEST(StandInServerTest, SlowClientsAreCutOffAndFreshRequestsAnswered) {
  StandInServer server;
  server.SetReadTime(300ms);
  server.Route("GET", "/ping", [](const Call&) { return Reply::Text("pong"); });
  ASSERT_NE(server.Start(), 0);

  // More trickling clients than the server has workers.
  constexpr int kSlow = 70;
  std::vector<int> sockets;
  for (int i = 0; i < kSlow; ++i) {
    sockets.push_back(Connect(server.port()));
    ASSERT_GE(sockets.back(), 0);
  }
  std::atomic<bool> stop{false};
  std::atomic<int> cut{0};
  std::thread trickle([&] {
    // The head is 45 bytes, which takes about 0.9 s at one byte every 20 ms, three times the read
    // time. The gaps between bytes are far shorter than 300 ms, so a limit on silence alone would
    // never fire; the time for the whole request has to be bounded.
    const std::string head = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<bool> open(sockets.size(), true);
    for (std::size_t sent = 0; !stop && cut < kSlow; ++sent) {
      const char byte = sent < head.size() ? head[sent] : 'a';  // a head that never ends
      for (std::size_t i = 0; i < sockets.size(); ++i) {
        // A client already cut off is skipped, so it counts once and the total can reach kSlow
        // only when all of them are gone.
        if (!open[i]) continue;
        char answer;
        // Asks without blocking whether the server has closed: 0 is an orderly close, while EAGAIN
        // or EWOULDBLOCK only means that nothing has arrived yet. The next byte is sent only if
        // the connection still looks open.
        const ssize_t got = ::recv(sockets[i], &answer, 1, MSG_DONTWAIT);
        const bool closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ||
                            ::send(sockets[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) < 0;
        if (closed) {
          open[i] = false;
          ++cut;
        }
      }
      std::this_thread::sleep_for(20ms);  // the clients' pace
    }
  });

  httplib::Client fresh("127.0.0.1", server.port());
  fresh.set_connection_timeout(10, 0);
  fresh.set_read_timeout(10, 0);
  auto res = fresh.Get("/ping");
  // EXPECT rather than ASSERT while the thread runs: an early return would destroy a joinable
  // std::thread, which terminates the program.
  EXPECT_TRUE(res && res->body == "pong") << "a fresh request waits for a worker";

  const auto until = std::chrono::steady_clock::now() + 20s;
  while (cut < kSlow && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(cut.load(), kSlow) << "every slow client is let go";
  // Ends the trickle loop even if some clients were never cut off, so the join cannot hang.
  stop = true;
  trickle.join();
  // Closed only after the join, as the thread uses these descriptors until then.
  for (int fd : sockets) ::close(fd);
}

// Start returns once the server listens, so a Stop right after it finds a running server to stop
// (it used to wait for ever on a listen thread that had not begun yet).
TEST(StandInServerTest, StopRightAfterStartReturns) {
  // Whether Stop meets a thread that has barely begun depends on timing, so one round proves
  // little; each round takes a new server.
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
