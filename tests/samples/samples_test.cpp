// The leaderboard, notification, duration, device and event-batch samples.

#include <chrono>

#include "engine/core/local_clock.h"
#include "engine/core/prefs.h"
#include "engine/device/local_notifications.h"
#include "engine/device/permissions.h"
#include "engine/ui/input_field.h"
#include "samples/leaderboard/leaderboard_controller.h"
#include "samples/notification/send_notification_controller.h"
#include "tests/samples/samples_fixture.h"

namespace samples::testing {
namespace {

TEST_F(SamplesTest, LeaderboardShowsTheBoardOnceLoggedInAndPostsATypedScore) {
  // Nothing is asked before the client holds a token.
  Load("LeaderBoardScene");
  // Half a second of frames gives a request sent too early the time to arrive; without it the zero
  // below would prove little.
  StepFor(0.5f);
  EXPECT_EQ(standIn.server().RequestCount("/api/leaderboard/global"), 0u);
  // The hub is loaded only for its login. The client outlives the scene change, so the second
  // leaderboard load finds a token.
  Load("MainSampleScene");
  ASSERT_TRUE(LoggedIn());
  Load("LeaderBoardScene");
  ASSERT_TRUE(StepUntil([] { return !TextOf("TxtLeaderboard").empty(); }));
  ASSERT_TRUE(Settle());
  // rfind with position 0 is a starts-with check, so rows after the first two are left open.
  EXPECT_EQ(TextOf("TxtLeaderboard").rfind("Ava - 5200\nBao - 4300\n", 0), 0u) << TextOf("TxtLeaderboard");

  Obj("InputScore")->GetComponent<engine::InputField>()->SetText("6100");
  Press("btnUpdateScore");
  ASSERT_TRUE(Settle());
  // The first wait covers the score post. The board's reload follows from that answer, so it gets
  // a wait of its own.
  ASSERT_TRUE(Settle());
  const auto posts = standIn.game().ScorePosts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].board, "global");
  EXPECT_EQ(posts[0].score, 6100);
  // The board was loaded again and shows the player on top.
  EXPECT_EQ(standIn.server().RequestCount("/api/leaderboard/global"), 2u);
  EXPECT_NE(TextOf("TxtLeaderboard").find(" - 6100\n"), std::string::npos) << TextOf("TxtLeaderboard");
}

TEST_F(SamplesTest, LeaderboardSendsNothingForTextThatIsNoWholeNumber) {
  // The two long numbers lie one past either end of a 32-bit int. Spaces, a plus sign, a fraction
  // and a hex prefix are refused rather than trimmed or cut.
  for (const char* text : {"", "abc", "12.5", " 12", "12 ", "+12", "2147483648", "-2147483649", "0x10"}) {
    EXPECT_FALSE(LeaderboardController::ParseScore(text)) << '"' << text << '"';
  }
  EXPECT_EQ(LeaderboardController::ParseScore("2147483647"), 2147483647);
  EXPECT_EQ(LeaderboardController::ParseScore("-5"), -5);

  // Logging in first matters: the zero at the end must come from the text, not from a missing
  // token.
  Open("LeaderBoardScene");
  for (const char* text : {"", "ten"}) {
    Obj("InputScore")->GetComponent<engine::InputField>()->SetText(text);
    Press("btnUpdateScore");
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(standIn.server().RequestCount("/api/leaderboard/update"), 0u);
}

TEST_F(SamplesTest, NotificationSampleSchedulesItsNotificationWhateverThePermission) {
  // With the clock set to 09:00:00 the fire time can be compared exactly: ten seconds on,
  // 09:00:10.
  const auto now = engine::LocalClock::FromDate(2026, 12, 30, 9, 0, 0);
  engine::LocalClock::Set(now);
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "permission held" : "permission missing, dialog left open");
    // Both device records are emptied for each pass, so the counts below belong to this load
    // alone.
    engine::LocalNotifications::Reset();
    engine::Permissions::Reset();
    engine::Permissions::Set(TestAndroidNotification::kPermission, held);
    Load("TestNotification");
    // Only a missing permission is asked for. Nobody answers that request here, and the
    // notification must be scheduled all the same.
    EXPECT_EQ(engine::Permissions::requested().size(), held ? 0u : 1u);
    const auto scheduled = engine::LocalNotifications::scheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].id, 1);
    EXPECT_EQ(scheduled[0].channel, "demo_notification");
    EXPECT_EQ(scheduled[0].notification.title, "Test notification");
    EXPECT_EQ(scheduled[0].notification.text, "Your Text");
    EXPECT_EQ(scheduled[0].notification.intentData, "Intent data");
    EXPECT_EQ(scheduled[0].notification.fireTime, now + std::chrono::seconds(10));
    const auto channels = engine::LocalNotifications::channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].name, "Default Channel");
    EXPECT_EQ(channels[0].description, "Generic notifications");
    EXPECT_EQ(channels[0].importance, engine::NotificationImportance::Default);
    EXPECT_EQ(TextOf("TxtId"), "1");
  }
}

TEST_F(SamplesTest, DurationSampleLogsQuestOneDurations) {
  Open("DurationSampleScene");
  EXPECT_TRUE(Wrote(dataDir().string()));
  EXPECT_TRUE(Wrote("deviceModel: "));
  EXPECT_TRUE(Wrote("systemMemorySize: "));
  Key(engine::KeyCode::S);
  EXPECT_TRUE(Wrote("Start Quest: quest_1"));
  StepFor(2.1f);
  Key(engine::KeyCode::C);
  // Whole seconds of the client's counter, whose tick may fall on either side of a press.
  EXPECT_TRUE(Wrote("Done Quest: quest_1 - 2s") || Wrote("Done Quest: quest_1 - 3s")) << ::testing::PrintToString(Lines("Done"));
  // Done forgets the task before the duration is read.
  Key(engine::KeyCode::E);
  EXPECT_TRUE(Wrote("Done Quest: quest_1 - 0s"));
  EXPECT_FALSE(Wrote("quest_2"));
}

TEST_F(SamplesTest, EventBatchSampleDeletesEveryPreferenceLogsInAndSendsTwoLevelEvents) {
  // Planted before the load, so its absence shows that opening the scene deletes preferences,
  // before a button is pressed.
  engine::Prefs::SetString("something", "kept?");
  Load("EventBatchScene");
  EXPECT_FALSE(engine::Prefs::HasKey("something"));
  Press("btnLogin");
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Wrote("Logged in: events leave in batches of 10"));
  Press("btnSendEvent");
  const auto queued = Lines("2 events queued, ");
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_NE(queued[0].find(" waiting: a full batch of 10 leaves at once, the rest at a pause"), std::string::npos) << queued[0];
  // Batch events leave at a pause.
  engine::Engine::Pause(true);
  ASSERT_TRUE(Settle());
  // The console line is awaited separately, as it reports the finished send.
  ASSERT_TRUE(StepUntil([] { return Wrote(" events sent, 0 waiting"); })) << ::testing::PrintToString(SampleConsole::Lines().size());
  std::vector<std::string> statuses;
  for (const auto& e : standIn.core().Events()) {
    // Each event becomes "status:duration", such as "start:0"; a missing field shows as "?" in the
    // failed comparison.
    if (e.name == "level_log") statuses.push_back(e.Find("levelStatus").value_or("?") + ":" + e.Find("duration").value_or("?"));
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"start:0", "win:0"}));
}

TEST_F(SamplesTest, EventBatchSampleSaysWhenTheLoginFails) {
  // Stopped before the scene loads, so the remote config request fails as well as the login.
  standIn.Stop();
  Load("EventBatchScene");
  Press("btnLogin");
  ASSERT_TRUE(StepUntil([] { return Wrote("Login failed: 502"); }));
  EXPECT_TRUE(Wrote("Request failed: "));  // the remote config's
  Press("btnSendEvent");
  const auto queued = Lines("2 events queued, ");
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_NE(queued[0].find(" waiting: they wait for the login"), std::string::npos) << queued[0];
}

}  // namespace
}  // namespace samples::testing
