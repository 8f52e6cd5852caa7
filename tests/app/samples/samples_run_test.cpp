// The samples' executable run headless by object names through the hub, every sample and back,
// twice round, against a stand-in backend this test starts: what the backend received in order and
// by kind, what the samples wrote, and the notification the notification sample scheduled.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/standin_backend.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/backends/xvfb_display.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {
namespace {

// One visit of every sample from the hub, `t` seconds into the run; the time the next round starts.
double Round(nlohmann::json& events, double t) {
  auto at = [&](double dt, const char* kind, nlohmann::json value) { events.push_back({{"time", t + dt}, {kind, std::move(value)}}); };
  at(0, "tap", "btnLeaderboard");
  at(2, "tap", "InputScore");
  at(2.5, "text", "4321");
  at(3, "tap", "btnUpdateScore");
  at(5, "tap", "btnBack");
  at(7, "tap", "btnAdsInhouse");
  at(10, "tap", "btnShowVideoAds");
  at(27, "tap", "Close");  // the video's countdown of 15 s has ended
  at(29, "tap", "btnShowInterstitial");
  at(36, "tap", "Close");
  at(38, "tap", "btnBack");
  at(40, "tap", "btnNotification");
  at(42, "tap", "btnBack");
  at(44, "tap", "btnApiTour");
  at(47, "tap", "btnSample");
  at(50, "tap", "btnBack");
  at(52, "tap", "btnDuration");
  at(53, "key", "S");
  at(55, "key", "C");
  at(56, "key", "E");
  at(57, "tap", "btnBack");
  at(59, "tap", "btnEventBatch");
  at(60, "tap", "btnLogin");
  at(62, "tap", "btnSendEvent");
  at(64, "tap", "btnBack");
  return t + 67;
}

class SamplesRunTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    std::string error;
    ASSERT_TRUE(standIn.SeedFromFile(std::string(ONELINE_SOURCE_DIR) + "/assets/samples/backend_seed.json", &error)) << error;
    // Every event leaves at once, so the run's end leaves none in the client's queue.
    backend::LoginSettings settings = standIn.core().loginSettings();
    settings.logBatchSize = 1;
    standIn.core().SetLoginSettings(settings);
    ASSERT_NE(standIn.Start(), 0);
  }
  void TearDown() override {
    standIn.Stop();
    EngineTest::TearDown();
  }

  std::string Run(int rounds) {
    nlohmann::json events = nlohmann::json::array();
    double t = 2;
    for (int i = 0; i < rounds; ++i) t = Round(events, t);
    events.push_back({{"time", t}, {"tap", "btnLeaderboard"}});
    const auto script = dataDir() / "script.json";
    std::ofstream(script) << nlohmann::json{{"events", events}}.dump();
    const auto log = dataDir() / "output.txt";
    const pid_t pid = Spawn({QEV_SAMPLES_EXE, "--headless", "--data", (dataDir() / "run").string(), "--input", script.string(),
                             "--backend", standIn.BaseUrl()},
                            {"ONELINE_ASSETS_DIR=" + std::string(ONELINE_SOURCE_DIR) + "/assets"}, log.string());
    EXPECT_GT(pid, 0);
    exitCode = pid > 0 ? WaitFor(pid, std::chrono::seconds(240)) : -1;
    const auto bytes = ReadFile(log);
    return std::string(bytes.begin(), bytes.end());
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
  }

  backend::StandInBackend standIn;
  int exitCode = -1;
};

TEST_F(SamplesRunTest, TwiceRoundEverySampleByNames) {
  const std::string output = Run(2);
  ASSERT_EQ(exitCode, 0) << output;

  // The hub: config, update check, login and the user's properties, in this order.
  std::vector<std::string> paths;
  for (const auto& r : standIn.server().Requests()) paths.push_back(r.call.path);
  auto first = [&](const char* path) { return std::find(paths.begin(), paths.end(), path) - paths.begin(); };
  EXPECT_LT(first(backend::CoreService::kConfigPath), first(backend::AppService::kUpdatePath));
  EXPECT_LT(first(backend::AppService::kUpdatePath), first(backend::CoreService::kLoginPath));
  EXPECT_LT(first(backend::CoreService::kLoginPath), first(backend::UserService::kPropertiesPath));
  EXPECT_LT(first(backend::UserService::kPropertiesPath), static_cast<std::ptrdiff_t>(paths.size()));

  // The leaderboard sample's typed score, once a round, beside the tour's.
  size_t typed = 0, tour = 0;
  for (const auto& post : standIn.game().ScorePosts()) {
    if (post.board != "global") continue;
    typed += post.score == 4321;
    tour += post.score == 1000;
  }
  EXPECT_EQ(typed, 2u);
  EXPECT_EQ(tour, 2u);

  // The tour's events by kind (with the duration sample's tasks and the event-batch sample's levels).
  std::map<std::string, size_t> kinds;
  size_t purchases = 0;
  for (const auto& e : standIn.core().Events()) {
    ++kinds[e.name];
    purchases += e.name == "counter_log" && e.Find("counterType") == "inapp_tracking";
  }
  const std::pair<const char*, size_t> expected[] = {
      {"level_log", 2 * (12 + 2)}, {"level_log_for_mini_game", 2 * 60}, {"task_quest_log", 2 * (6 + 3)},
      {"resource_log", 2 * 6},     {"ad_impression_log", 2},            {"ads_log", 2 * 3},
      {"funnel_log", 2 * 6}};
  for (const auto& [name, count] : expected) EXPECT_EQ(kinds[name], count) << name;
  EXPECT_EQ(purchases, 2u);

  // The ad sample's reward and close lines, once a round each.
  for (const char* line : {"User nhan thuong", "Video Ad closed", "Ad Interstitial closed", "CurrentTime: "}) {
    EXPECT_EQ(Count(output, line), 2u) << line;
  }
  EXPECT_EQ(Count(output, "Submit Email success"), 1u);  // the input mail is answered once
  EXPECT_EQ(Count(output, "Done Quest: quest_1 - 0s"), 2u);

  // The notification sample's notification, as the device keeps it.
  std::ifstream kept(dataDir() / "run" / "notifications.json");
  ASSERT_TRUE(kept) << "no notifications.json";
  const nlohmann::json notifications = nlohmann::json::parse(kept, nullptr, false);
  ASSERT_TRUE(notifications.contains("scheduled")) << notifications.dump();
  ASSERT_EQ(notifications["scheduled"].size(), 1u);
  const auto& n = notifications["scheduled"][0];
  EXPECT_EQ(n["id"], 1);
  EXPECT_EQ(n["channel"], "demo_notification");
  EXPECT_EQ(n["title"], "Test notification");
  EXPECT_EQ(n["text"], "Your Text");
  EXPECT_EQ(n["intentData"], "Intent data");
}

// Without --backend the samples start their own stand-in, seeded with their data: the tour finds the
// sample mails and gift code.
TEST(SamplesEmbeddedRun, TheEmbeddedBackendHoldsTheSampleData) {
  const auto dir = std::filesystem::temp_directory_path() / ("qev-samples-run-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "script.json") << R"({"events": [{"time": 2, "tap": "btnApiTour"}, {"time": 4, "tap": "btnSample"}]})";
  const pid_t pid = Spawn({QEV_SAMPLES_EXE, "--headless", "--frames", "400", "--data", (dir / "data").string(), "--input",
                           (dir / "script.json").string()},
                          {"ONELINE_ASSETS_DIR=" + std::string(ONELINE_SOURCE_DIR) + "/assets"}, (dir / "output.txt").string());
  ASSERT_GT(pid, 0);
  const int code = WaitFor(pid, std::chrono::seconds(120));
  const auto bytes = ReadFile(dir / "output.txt");
  const std::string output(bytes.begin(), bytes.end());
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  ASSERT_EQ(code, 0) << output;
  // The four sample mails, and the trigger point's when its answer came first (the two requests race).
  EXPECT_TRUE(output.find("Mail Count: 4") != std::string::npos || output.find("Mail Count: 5") != std::string::npos) << output;
  EXPECT_NE(output.find("Gift code result: \ngem:20"), std::string::npos);
  EXPECT_NE(output.find("Read mail 'Your e-mail' success"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
