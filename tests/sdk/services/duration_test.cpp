/*
 * Tests the trackers that measure whole seconds of play: named watches, levels, tasks, total play
 * time and the session. The client loads them on its first frame and advances them as the engine
 * steps, so every test creates a client and steps it by known amounts. Pausing the engine stands
 * for time in the background, which counts only during an ad pause. Quitting saves most trackers
 * to the preferences, from which a later client continues.
 */
#include <gtest/gtest.h>

#include "engine/core/prefs.h"
#include "sdk/analytics/qev_duration.h"
#include "tests/sdk/services/services_fixture.h"

namespace qev::testing {
namespace {

// Steps of a quarter second keep the client's one-second counter exact: it ticks every fourth frame.
constexpr float kQuarter = 0.25f;

class DurationTest : public ServicesTest {
 protected:
  // A client past its first frame, which loads the trackers.
  QEVCore* Started() {
    QEVCore* c = MakeClient();
    engine::Engine::Step(kQuarter);
    return c;
  }
  // Spends the given seconds paused. Resuming at the end matters, since the trackers handle the
  // skipped time around the pause.
  void Background(float seconds) {
    engine::Engine::Pause(true);
    StepFor(seconds, 1.0f);
    engine::Engine::Pause(false);
  }
};

TEST_F(DurationTest, KeysRunSideBySideOrOneAtATime) {
  Started();
  DurationWatcher& watches = DurationWatcher::GetInstance();
  EXPECT_EQ(watches.GetDuration("unknown"), 0);
  EXPECT_EQ(DurationWatcher::StopWatch("unknown"), 0);
  DurationWatcher::StartWatch("a");
  StepFor(10, kQuarter);
  DurationWatcher::StartWatch("b");
  StepFor(5, kQuarter);
  // Watch "a" ran alone for 10 seconds and then beside "b" for 5, which gives 15 and 5.
  EXPECT_EQ(watches.GetDuration("a"), 15);
  EXPECT_EQ(watches.GetDuration("b"), 5);
  DurationWatcher::StartWatch("a");
  EXPECT_EQ(watches.GetDuration("a"), 0) << "a second start restarts the key";
  EXPECT_EQ(DurationWatcher::StopWatch("b"), 5);
  EXPECT_FALSE(watches.Exist("b"));

  QEVLevelDuration::StartLevel("5");
  StepFor(2, kQuarter);
  // The level tracker holds one key at a time, so starting level 6 forgets level 5 and ending 5
  // gives 0.
  QEVLevelDuration::StartLevel("6");
  EXPECT_FALSE(QEVLevelDuration::GetInstance().Exist("5"));
  EXPECT_EQ(QEVLevelDuration::EndLevel("5"), 0);
  StepFor(1, kQuarter);
  EXPECT_EQ(QEVLevelDuration::EndLevel("6"), 1);
  EXPECT_EQ(QEVLevelDuration::EndLevel("6"), 0) << "End forgets the key";
}

TEST_F(DurationTest, TimeInTheBackgroundIsNotCounted) {
  Started();
  QEVLevelDuration::StartLevel("5");
  QEVTaskQuestDuration::StartTask("q");
  StepFor(2, kQuarter);
  Background(60);
  StepFor(3, kQuarter);
  // 2 seconds before and 3 after the pause make 5; the 60 in between are left out.
  EXPECT_EQ(QEVTaskQuestDuration::GetTaskDuration("q"), 5);
  EXPECT_EQ(QEVLevelDuration::EndLevel("5"), 5);
}

TEST_F(DurationTest, SavedTrackersContinueInAFreshClient) {
  Started();
  QEVLevelDuration::StartLevel("5");
  DurationWatcher::StartWatch("w");
  SingleDurationWatcher::GetInstance().Start("s");
  StepFor(12, kQuarter);
  engine::Engine::Quit();
  // The save is a JSON object that maps each running key to its seconds.
  EXPECT_EQ(nlohmann::json::parse(engine::Prefs::GetString("qev_level_duration")), nlohmann::json::parse(R"({"5": 12})"));

  // A new launch: the trackers and preferences come back from the data folder.
  engine::Engine::Reset();
  engine::Prefs::Reload();
  Started();
  StepFor(3, kQuarter);
  // The 12 saved seconds and the 3 stepped after the relaunch add up to 15.
  EXPECT_EQ(QEVLevelDuration::EndLevel("5"), 15);
  EXPECT_EQ(DurationWatcher::StopWatch("w"), 15);
  EXPECT_FALSE(SingleDurationWatcher::GetInstance().Exist("s")) << "not saved";
  EXPECT_GE(QEVTotalTimePlay::GetTotalTimePlay(), 15);
}

TEST_F(DurationTest, FractionalSavesAreReadAndUnreadableOnesAreLogged) {
  // The saves must be written before the client starts, because they are read on its first frame.
  engine::Prefs::SetString("qev_task_duration", R"({"q": 7.5, "r": 2})");
  engine::Prefs::SetString("qev_level_duration", "{oops");
  engine::Prefs::SetString("QEVTotalTimePlay", R"({"time_play_no_pause": "many"})");
  engine::LogCapture log;
  Started();
  // One line for the broken level save and one for the play time that is no number. The task save
  // is readable and logs nothing.
  EXPECT_EQ(log.Count("QEVDuration From Cache: "), 2u);
  EXPECT_EQ(QEVTaskQuestDuration::GetInstance().Keys(), (std::vector<std::string>{"q", "r"}));
  EXPECT_EQ(QEVTaskQuestDuration::GetTaskDuration("q"), 8) << "7.5 rounds to the even neighbour";
  EXPECT_TRUE(QEVLevelDuration::GetInstance().Keys().empty());
  EXPECT_EQ(QEVTotalTimePlay::GetTotalTimePlay(), 0) << "an unreadable save starts from 0";
  StepFor(30, kQuarter);
  EXPECT_EQ(QEVTotalTimePlay::GetTotalTimePlay(), 30);
}

TEST_F(DurationTest, AnAdPauseCountsIntoThePlayTimeOnce) {
  QEVCore* c = Started();
  StepFor(2, kQuarter);
  const int before = QEVTotalTimePlay::GetTotalTimePlay();
  c->BeginAdPause();
  Background(15);
  // Time in the background counts because it fell inside an ad pause.
  EXPECT_EQ(QEVTotalTimePlay::GetTotalTimePlay(), before + 15);
  c->EndAdPause();
  StepFor(1, kQuarter);
  // Only the one stepped second is added, so ending the ad pause does not count the 15 seconds
  // again.
  EXPECT_EQ(QEVTotalTimePlay::GetTotalTimePlay(), before + 16);
  Background(40);
  EXPECT_EQ(QEVTotalTimePlay::GetTotalTimePlay(), before + 16) << "an ordinary pause is not counted";
}

TEST_F(DurationTest, AnAdThatNeverPausesTheAppLeavesLaterPausesUncounted) {
  QEVCore* c = Started();
  const int before = QEVTotalTimePlay::GetTotalTimePlay();
  c->BeginAdPause();
  StepFor(2, kQuarter);
  // Ending the ad pause must withdraw the permission to count, or the 600 seconds that follow
  // would be added.
  c->EndAdPause();
  Background(600);
  EXPECT_EQ(QEVTotalTimePlay::GetTotalTimePlay(), before + 2);
  EXPECT_EQ(QEVSessionTime::GetDuration(), before + 2);
}

TEST_F(DurationTest, AnAdPauseReachesTheNextSessionReport) {
  QEVCore* c = LoggedIn();
  QEVSessionTime::Restart();  // however long the login took
  StepFor(2, kQuarter);
  c->BeginAdPause();
  engine::Engine::Pause(true);
  // The report leaves as the pause begins, before the 15 seconds have passed.
  ASSERT_TRUE(Received(backend::SessionService::kSessionTimePath));
  StepFor(15, 1.0f);
  engine::Engine::Pause(false);
  c->EndAdPause();
  StepFor(2, kQuarter);
  engine::Engine::Pause(true);
  ASSERT_TRUE(Received(backend::SessionService::kSessionTimePath, 2));
  const auto reports = standIn.sessions().Reports();
  EXPECT_EQ(reports.at(0).duration, 2) << "the pause is not in the report sent as it began";
  // 15 seconds of ad pause plus the 2 stepped afterwards.
  EXPECT_EQ(reports.at(1).duration, 17);
}

TEST_F(DurationTest, OnlyTheFirstSessionIsTheFirst) {
  // Asking uses up the mark, so the same question gets a different answer the second time.
  EXPECT_TRUE(QEVSessionTime::IsFirstSessionTime());
  EXPECT_FALSE(QEVSessionTime::IsFirstSessionTime());
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::Reload();
  EXPECT_FALSE(QEVSessionTime::IsFirstSessionTime());
  // The default of -1 tells a stored 0 apart from a missing key.
  EXPECT_EQ(engine::Prefs::GetInt("is_first_session_time", -1), 0);
}

}  // namespace
}  // namespace qev::testing
