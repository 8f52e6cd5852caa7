// The stand-in backend by hand: the request log's lines and JSON lines, the bounded record, and
// qev_backend's command line.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/kept_records.h"
#include "backend/request_log.h"
#include "backend/standin_backend.h"

namespace backend {
namespace {

// Encoded as MessagePack, which is binary and may contain zero bytes, so the string is built from
// the byte range and not from a C string.
std::string LoginBody() {
  // The SDK's positional login array: appId, deviceId, version, os, pkName, sdkVersion, five texts
  // and two numbers.
  nlohmann::json a = nlohmann::json::array({"app", "device-1", "1.0", 1, "com.example.game", "1.2.1.1", "x", "x", "x",
                                            "x", "x", 8, 3712});
  const std::vector<std::uint8_t> bytes = nlohmann::json::to_msgpack(a);
  return std::string(bytes.begin(), bytes.end());
}

// Flushes and rewinds first, so text just written through the same stream can be read back from
// its beginning.
std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

// Returns only lines ended by a newline: "a\nb" gives just "a". A record that was cut short
// therefore shows up as a missing line.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

class RequestLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    // A random name keeps test processes that run side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("qev-backend-log-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    lines = std::tmpfile();
    ASSERT_NE(lines, nullptr);
    std::string error;
    ASSERT_TRUE(log.Open(lines, dir / "arrived.jsonl", error)) << error;
    // Attached before the server starts, so the first request is already logged.
    log.Attach(standIn.server());
    // Start returns 0 when it fails, otherwise the port.
    ASSERT_NE(standIn.Start(), 0);
    client = std::make_unique<httplib::Client>("127.0.0.1", standIn.server().port());
    client->set_read_timeout(5, 0);
  }
  void TearDown() override {
    // The server stops before its output stream is closed and the folder removed, since a request
    // still being handled could write to both.
    standIn.Stop();
    // The stream is null if SetUp failed to create it, and fclose must not be given null.
    if (lines) std::fclose(lines);
    std::filesystem::remove_all(dir);
  }

  // Parses one JSON value per line. The ordered type keeps keys as they were written; parse throws
  // on a malformed line, which fails the test.
  std::vector<nlohmann::ordered_json> Arrivals() {
    std::ifstream in(dir / "arrived.jsonl");
    std::vector<nlohmann::ordered_json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }

  std::filesystem::path dir;
  std::FILE* lines = nullptr;
  RequestLog log;
  StandInBackend standIn;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(RequestLogTest, OneLinePerRequestWithoutTokensOrBodiesAndDecodedArrivals) {
  auto login = client->Post(CoreService::kLoginPath, LoginBody(), "application/x-msgpack");
  ASSERT_TRUE(login);
  ASSERT_EQ(login->status, 200);
  // The token issued by the login above is needed to authorise the batch, and is the secret looked
  // for in both outputs later.
  const std::string token = standIn.core().IssuedTokens().at(0);
  // The repeated "level" key and the empty parameter list are deliberate: a map would merge the
  // duplicates and lose the order.
  const std::vector<wire::Event> events{{"level_end", {{"level", "3"}, {"a_result", "win"}, {"level", "again"}}},
                                        {"open", {}}};
  httplib::Headers headers{{"Authorization", "Bearer " + token}};
  auto batch = client->Post(CoreService::kEventBatchPath, headers, wire::EncodeEventBatch(events), "application/x-msgpack");
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->status, 200);
  // Puts the token in the query this time, so that hiding is tested for the address as well as for
  // the header.
  auto config = client->Get("/api/config?appId=app&access_token=" + token);
  ASSERT_TRUE(config);
  // An unknown path is answered with 404 but must still be logged, with its body decoded.
  client->Post("/api/nowhere", R"({"user":"u1","password":"p"})", "application/json");

  const std::string text = ReadAll(lines);
  const std::vector<std::string> logged = SplitLines(text);
  ASSERT_EQ(logged.size(), 4u) << text;
  EXPECT_EQ(logged[0].rfind("POST /api/auth/sdk/login 200 in ", 0), 0u) << logged[0];
  EXPECT_EQ(logged[1].rfind("POST /api/analytic/log/event/batch 200 in ", 0), 0u) << logged[1];
  // The line shows the path without its query, where the token was.
  EXPECT_EQ(logged[2].rfind("GET /api/config 200 in 0 B, out ", 0), 0u) << logged[2];
  // The body sent above is exactly 28 bytes long.
  EXPECT_EQ(logged[3].rfind("POST /api/nowhere 404 in 28 B, out ", 0), 0u) << logged[3];
  for (const std::string& line : logged) EXPECT_NE(line.find(" ms"), std::string::npos) << line;
  EXPECT_EQ(text.find(token), std::string::npos);
  EXPECT_EQ(text.find("level_end"), std::string::npos);
  EXPECT_EQ(text.find("u1"), std::string::npos);

  const auto arrived = Arrivals();
  ASSERT_EQ(arrived.size(), 4u);
  EXPECT_EQ(arrived[0]["body"]["appId"], "app");
  EXPECT_EQ(arrived[0]["body"]["pkName"], "com.example.game");
  const auto& sent = arrived[1]["body"]["events"];
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0]["name"], "level_end");
  // Parameters are written as a list of pairs, so both "level" entries survive in the order they
  // were sent.
  EXPECT_EQ(sent[0]["parameters"].dump(), R"([["level","3"],["a_result","win"],["level","again"]])");
  EXPECT_EQ(sent[1]["parameters"].dump(), "[]");
  EXPECT_EQ(arrived[2]["query"]["appId"], "app");
  // The key stays and only its value is replaced, so a reader can still see that a token was sent.
  EXPECT_EQ(arrived[2]["query"]["access_token"], "<hidden>");
  EXPECT_EQ(arrived[3]["status"], 404);
  EXPECT_EQ(arrived[3]["body"]["user"], "u1");
  EXPECT_EQ(arrived[3]["body"]["password"], "<hidden>");
  for (const auto& record : arrived) EXPECT_EQ(record.dump().find(token), std::string::npos);
}

TEST_F(RequestLogTest, ScriptedAndDroppedAnswersAreMarked) {
  // Each script applies to one request, so the first call to its path uses it up.
  standIn.server().AddScript(CoreService::kConfigPath, Script{.status = 503, .times = 1});
  standIn.server().AddScript("/api/drop", Script{.closeConnection = true, .times = 1});
  client->Get("/api/config?appId=a");
  // The connection closes without an answer, so the result is ignored; the log must record the
  // request all the same.
  client->Get("/api/drop");
  const std::vector<std::string> logged = SplitLines(ReadAll(lines));
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[0].rfind("GET /api/config 503 ", 0), 0u);
  EXPECT_NE(logged[0].find(" scripted"), std::string::npos);
  EXPECT_NE(logged[1].find(" dropped"), std::string::npos);
  const auto arrived = Arrivals();
  ASSERT_EQ(arrived.size(), 2u);
  EXPECT_EQ(arrived[0]["scripted"], true);
  EXPECT_EQ(arrived[1]["dropped"], true);
}

// The record keeps the latest requests only, so a long run's memory stays bounded.
TEST_F(RequestLogTest, TheRecordKeepsTheLatestRequests) {
  standIn.server().SetKeptRequests(5);
  for (int n = 0; n < 8; ++n) ASSERT_TRUE(client->Get("/api/config?appId=a&n=" + std::to_string(n)));
  const auto kept = standIn.server().Requests();
  ASSERT_EQ(kept.size(), 5u);
  // Of the requests 0 to 7 the last five remain, so index 0 holds n=3 and index 4 holds n=7.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(kept[static_cast<size_t>(i)].call.Param("n"), std::to_string(i + 3));
  // The limit applies to the server's record in memory and not to the log, which still has all 8
  // lines.
  EXPECT_EQ(SplitLines(ReadAll(lines)).size(), 8u) << "the log sees every request";

  // The same rule on the container alone: with room for 3, pushing 0 to 4 drops 0 and 1, and the
  // snapshot runs from oldest to newest.
  KeptRecords<int> records(3);
  for (int n = 0; n < 5; ++n) records.push_back(n);
  EXPECT_EQ(records.Snapshot(), (std::vector<int>{2, 3, 4}));
}

TEST(QevBackendTest, HelpListsTheOptionsAndExitsZero) {
  std::FILE* out = popen(QEV_BACKEND_EXE " --help", "r");
  ASSERT_NE(out, nullptr);
  const std::string text = ReadAll(out);
  // pclose waits for the program to end and returns its status, so it has to come after the output
  // is read.
  const int status = pclose(out);
  EXPECT_EQ(status, 0);
  for (const char* option : {"--port", "--seed", "--log", "--help"}) EXPECT_NE(text.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace backend
