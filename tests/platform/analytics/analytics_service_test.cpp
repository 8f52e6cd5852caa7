/*
 * Checks how remote values are fetched, activated and stored, how answers reach the caller, and
 * how events are written. Fetch only stages values: GetValue gives the last activated value, or
 * else the default, until Activate runs. The service works on its own thread, so the tests call
 * WaitIdle before they look at a result. Some tests script the outcome and others use files in the
 * data folder, where Reset followed by UseDataFolder plays a restart.
 */
#include "platform/analytics/analytics_service.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "tests/engine/core/engine_fixture.h"

namespace platform {
namespace {

class AnalyticsServiceTest : public engine::testing::EngineTest {
 protected:
  AnalyticsService& service = AnalyticsService::Instance();
  void SetUp() override {
    EngineTest::SetUp();
    service.Reset();
  }
  void TearDown() override {
    service.Reset();
    EngineTest::TearDown();
  }
  // Activation is started from inside the fetch callback, so WaitIdle has to cover both steps. The
  // flag means that the chain has ended, not that it succeeded: a failed fetch sets it too, and
  // callers check lastFetchStatus themselves. The callbacks hold references to the local flag, so
  // the function must not return before they have run.
  void FetchAndActivate() {
    std::atomic<bool> activated{false};
    service.Fetch(std::chrono::seconds(0), [&] {
      if (service.lastFetchStatus() == LastFetchStatus::Success) {
        service.Activate([&](bool) { activated = true; });
      } else {
        activated = true;
      }
    });
    service.WaitIdle();
    EXPECT_TRUE(activated);
  }
};

TEST_F(AnalyticsServiceTest, FetchedValuesApplyOnlyAfterActivationAndDefaultsFillTheRest) {
  AnalyticsService::Script script;
  // type_map has a default of 1 and a remote value of 2, so it reads "1" until activation and "2"
  // after it. time_show_ad has only its default, the number 10, which is read back as the text
  // "10".
  script.remote = {{"type_map", "2"}, {"is_show_inter", "0"}};
  service.SetScript(script);
  service.SetDefaults({{"type_map", 1}, {"time_show_ad", 10}});
  EXPECT_EQ(service.GetValue("type_map"), "1");
  service.Fetch(std::chrono::seconds(0), [] {});
  service.WaitIdle();
  EXPECT_EQ(service.lastFetchStatus(), LastFetchStatus::Success);
  EXPECT_EQ(service.GetValue("type_map"), "1") << "fetched values wait for activation";
  service.Activate();
  service.WaitIdle();
  EXPECT_EQ(service.GetValue("type_map"), "2");
  EXPECT_EQ(service.GetValue("time_show_ad"), "10");
  // A key with neither a remote value nor a default reads as an empty string.
  EXPECT_EQ(service.GetValue("show_Intro"), "");
}

TEST_F(AnalyticsServiceTest, FailedFetchKeepsWhatWasActive) {
  AnalyticsService::Script script;
  script.remote = {{"is_show_aoa", "1"}};
  service.SetScript(script);
  FetchAndActivate();
  script.fetchSucceeds = false;
  // The failing script carries another value, so reading "1" afterwards shows that nothing of the
  // second fetch got through.
  script.remote = {{"is_show_aoa", "0"}};
  service.SetScript(script);
  FetchAndActivate();
  EXPECT_EQ(service.lastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_EQ(service.GetValue("is_show_aoa"), "1");
  // The failed fetch is counted too.
  EXPECT_EQ(service.fetchCount(), 2);
}

TEST_F(AnalyticsServiceTest, AnswersArriveOnTheServiceThreadOrTheMainQueueAsScripted) {
  AnalyticsService::Script script;
  script.dependency = DependencyStatus::UnavailableMissing;
  script.latency = std::chrono::milliseconds(5);
  service.SetScript(script);
  std::thread::id answeredOn;
  // Starts with a status other than the expected one, so the check cannot pass unless the callback
  // ran.
  DependencyStatus got = DependencyStatus::Available;
  service.CheckAndFixDependencies([&](DependencyStatus s) {
    got = s;
    answeredOn = std::this_thread::get_id();
  });
  service.WaitIdle();
  EXPECT_EQ(got, DependencyStatus::UnavailableMissing);
  EXPECT_NE(answeredOn, std::this_thread::get_id());
  EXPECT_STREQ(ToString(got), "UnavailableMissing");

  script.answerOnMainThread = true;
  script.dependency = DependencyStatus::Available;
  service.SetScript(script);
  bool answered = false;
  service.CheckAndFixDependencies([&](DependencyStatus) {
    answered = true;
    answeredOn = std::this_thread::get_id();
  });
  service.WaitIdle();
  EXPECT_FALSE(answered) << "waits in the main-thread queue";
  // Runs the queued answer on this thread, which is why the plain bool above needs no atomic.
  engine::MainThread::Drain();
  EXPECT_TRUE(answered);
  EXPECT_EQ(answeredOn, std::this_thread::get_id());
}

TEST_F(AnalyticsServiceTest, DataFolderModeReadsRemoteFileKeepsActivationAndAppendsEvents) {
  service.UseDataFolder(dataDir());
  service.SetDefaults({{"type_map", 1}, {"time_show_ad", 10}});
  FetchAndActivate();
  ASSERT_TRUE(std::filesystem::exists(dataDir() / "remote_config.json")) << "written with the defaults";
  std::ofstream(dataDir() / "remote_config.json") << R"({"type_map": 2, "show_Intro": "0"})";
  FetchAndActivate();
  EXPECT_EQ(service.GetValue("type_map"), "2");
  service.LogEvent("ads_reward", {{"AdsStatus", std::string("_success")}, {"value", 0.25}});

  service.Reset();  // a restart
  service.UseDataFolder(dataDir());
  // Nothing has been fetched and no defaults are set since the restart, so the value can only come
  // from the stored activation.
  EXPECT_EQ(service.GetValue("show_Intro"), "0") << "an earlier activation survives the restart";
  std::ifstream events(dataDir() / "analytics_events.jsonl");
  std::string line;
  std::getline(events, line);
  EXPECT_EQ(line, R"({"event":"ads_reward","parameters":{"AdsStatus":"_success","value":0.25}})");

  // The array is never closed, so the fetch fails, the helper skips Activate, and type_map keeps
  // the 2 activated earlier.
  std::ofstream(dataDir() / "remote_config.json") << "[1, 2";
  engine::LogCapture log;
  FetchAndActivate();
  EXPECT_EQ(service.lastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "remote_config.json is not a JSON object"));
  EXPECT_EQ(service.GetValue("type_map"), "2");
}

// Reads in binary so that two states of a file compare byte for byte. A file that cannot be opened
// gives an empty string.
std::string TextOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// While it lives, files of this process cannot grow beyond a few bytes, as on a full disk: a write
// past the limit fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // Ignored before the limit is lowered, because the default action of SIGXFSZ ends the process.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    // Only the soft limit goes down. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  // The limit is lifted before the old handler returns, so no write can meet the limit with the
  // default action in force.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(AnalyticsServiceTest, FailedWriteOfTheActivatedValuesKeepsTheStoredOnesAndSaysSo) {
  service.UseDataFolder(dataDir());
  std::ofstream(dataDir() / "remote_config.json") << R"({"type_map": 2})";
  FetchAndActivate();
  const std::filesystem::path stored = dataDir() / "remote_config_active.json";
  const std::string good = TextOf(stored);
  ASSERT_NE(good.find("type_map"), std::string::npos);

  std::ofstream(dataDir() / "remote_config.json") << R"({"type_map": 1, "show_Intro": "0"})";
  // Fetched before the limit applies, so that only the write made by the activation can fail.
  service.Fetch(std::chrono::seconds(0), [] {});
  service.WaitIdle();
  engine::LogCapture log;
  {
    // The limit holds for the whole process, including the service's thread, so WaitIdle belongs
    // inside this block. Leaving the block lifts the limit before the checks below.
    FileSizeLimit full(4);
    service.Activate();
    service.WaitIdle();
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[Analytics] cannot write"));
  EXPECT_EQ(TextOf(stored), good);

  service.Reset();  // a restart
  engine::LogCapture restart;
  service.UseDataFolder(dataDir());
  // The restart finds the older activation, 2, and not the 1 whose write failed.
  EXPECT_EQ(service.GetValue("type_map"), "2");
  EXPECT_FALSE(restart.Contains(engine::LogLevel::Error, "corrupt"));
}

}  // namespace
}  // namespace platform
