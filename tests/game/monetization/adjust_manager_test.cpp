/*
 * Checks what AdjustManager passes to the attribution service: the start-up settings, ad revenue
 * records, events and id requests. The service is a process-wide instance that answers from a
 * script and records its calls, so a test sets the script, makes its calls and then reads the
 * records back. Answers arrive later than the requests, so tests that depend on them wait for the
 * service first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/monetization/adjust_manager.h"
#include "platform/attribution/attribution_service.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using platform::AttributionService;

// The service outlives each test, so it is reset on both sides; a script or recorded call left
// over would change the counts of the next test.
class AdjustManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AttributionService::Instance().Reset();
  }
  void TearDown() override {
    AttributionService::Instance().Reset();
    EngineTest::TearDown();
  }
  // Frames until every answer of the service has been handled.
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      // Waiting lets the service finish its answers and the step after it lets the engine handle
      // them. Repeating the pair also covers work that an answer sets off.
      AttributionService::Instance().WaitIdle();
      engine::Engine::Step(1.0f / 60.0f);
    }
  }
  // Built with the fixture, before SetUp runs, so it also hears lines written during set-up.
  engine::LogCapture log;
};

TEST_F(AdjustManagerTest, InitStartsTheSdkWithTheSceneSettingsAndNeverLogsTheAdvertisingId) {
  AttributionService::Script script;
  script.advertisingId = "a1b2c3d4-secret-ad-id";
  // Set before Init, so that the requests made during start-up already find the scripted id.
  AttributionService::Instance().SetScript(script);
  AdjustManager* manager = engine::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>();
  manager->apptoken = "token123";
  manager->environment = platform::AttributionEnvironment::Production;

  AdjustManager::Init();
  Settle();

  auto calls = AttributionService::Instance().calls();
  // Stops the test here if nothing was recorded, since the lines below index the first call.
  ASSERT_GE(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, "init");
  EXPECT_EQ(calls[0].config.appToken, "token123");
  EXPECT_EQ(calls[0].config.environment, platform::AttributionEnvironment::Production);
  EXPECT_EQ(calls[0].config.logLevel, platform::AttributionLogLevel::Verbose);
  EXPECT_TRUE(calls[0].config.sendInBackground);
  EXPECT_TRUE(calls[0].config.adServicesReading);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "adjust_ advertising id obtained"));
  // Searches for the beginning of the id only, so a shortened id in the log would fail as well.
  EXPECT_FALSE(log.Contains("a1b2c3d4"));
}

TEST_F(AdjustManagerTest, InitWithoutAPlacedManagerMakesOneAndStartsTheSdkOncePerCall) {
  AdjustManager::Init();
  AdjustManager::Init();
  Settle();
  EXPECT_NE(AdjustManager::Existing(), nullptr);
  // Init does not merge repeated calls: the second one starts the service again, even though the
  // manager exists by then.
  EXPECT_EQ(AttributionService::Instance().initCount(), 2);
}

TEST_F(AdjustManagerTest, RevenueRecordsCarryTheirSourceValueAndPlacement) {
  // The last field is the placement. Left empty, it must reach the record as no value at all
  // rather than as empty text; the second call, with level_6, shows the filled case.
  MaxAdInfo max{"AppLovin", "inter-unit", "INTER", 0.0125, ""};
  AdjustManager::LogAdRevenueMAX(max);
  max.Placement = "level_6";
  AdjustManager::LogAdRevenueMAX(max);
  AdjustManager::LogAdRevenueAdmob(AdValue{1234567, "EUR"}, "banner-unit", "BANNER");

  auto calls = AttributionService::Instance().calls();
  ASSERT_EQ(calls.size(), 3u);
  const auto& first = calls[0].revenue;
  EXPECT_EQ(first.source, "applovin_max_sdk");
  EXPECT_EQ(first.currency, "USD");
  EXPECT_DOUBLE_EQ(first.revenue, 0.0125);
  EXPECT_EQ(first.unit, "inter-unit");
  EXPECT_EQ(first.network, "AppLovin");
  EXPECT_FALSE(first.placement.has_value());
  EXPECT_EQ(calls[1].revenue.placement, std::optional<std::string>("level_6"));

  const auto& admob = calls[2].revenue;
  EXPECT_EQ(admob.source, "admob_sdk");
  // The amount is given in millionths, so 1234567 stands for 1.234567. The expected digits are
  // that value rounded to single precision and widened to double, which is why an exact comparison
  // holds and the log line below shows the same digits.
  EXPECT_EQ(admob.revenue, 1.2345670461654663);
  EXPECT_EQ(admob.currency, "EUR");
  // The third argument, the ad format, is what ends up in the network field here.
  EXPECT_EQ(admob.network, "BANNER");
  EXPECT_EQ(admob.unit, "banner-unit");
  EXPECT_FALSE(admob.placement.has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "value_admod : 1.2345670461654663"));
}

TEST_F(AdjustManagerTest, DeviceIdAnswersComeInTurnThenTheSteadyId) {
  AttributionService::Script script;
  script.deviceIdAnswers = {"", ""};
  script.deviceId = "dev-42";
  AttributionService::Instance().SetScript(script);
  std::vector<std::string> answers;
  for (int i = 0; i < 3; ++i) AttributionService::Instance().GetAdid([&](std::string id) { answers.push_back(id); });
  // The callbacks write to the local vector by reference, so they must all have run before it is
  // read. No engine frame is needed for that.
  AttributionService::Instance().WaitIdle();
  EXPECT_EQ(answers, (std::vector<std::string>{"", "", "dev-42"}));
}

TEST_F(AdjustManagerTest, TheDataFolderGetsOneLinePerCallAndMayScriptTheIds) {
  // The process id keeps test runs that go on at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("attribution_test_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before the service is given the folder.
  std::ofstream(folder / "attribution_script.json") << R"({"deviceIdAnswers": [""], "deviceId": "from-script"})";
  AttributionService::Instance().UseDataFolder(folder);

  engine::GameObject::Create("AdjustManager")->AddComponent<AdjustManager>()->apptoken = "secret-token";
  AdjustManager::Init();
  AdjustManager::LogEventAdjust("abc123");
  std::vector<std::string> answers;
  for (int i = 0; i < 2; ++i) AttributionService::Instance().GetAdid([&](std::string id) { answers.push_back(id); });
  Settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"", "from-script"}));

  std::ifstream in(folder / "attribution.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // The test itself makes four calls: Init, one event and two id requests. The fifth line sits
  // between init and the event, which is why the event is looked up at index 2.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0]["call"], "init");
  // Only the length of the token is written: "secret-token" has 12 characters.
  EXPECT_EQ(lines[0]["appTokenLength"], 12);
  EXPECT_EQ(lines[2]["call"], "event");
  EXPECT_EQ(lines[2]["token"], "abc123");
  // Opened again because the first stream has been read to its end. Searching the raw text covers
  // every field of every line.
  std::ifstream whole(folder / "attribution.jsonl");
  std::stringstream text;
  text << whole.rdbuf();
  EXPECT_EQ(text.str().find("secret-token"), std::string::npos);
  std::filesystem::remove_all(folder);
}

}  // namespace
