// The SDK API tour: its events by kind and count, what each service answered on the console, the
// keys of the ranking events and the stopwatch, and answers that may be absent.

#include "samples/tour/qev_sample.h"
#include "tests/samples/samples_fixture.h"

namespace samples::testing {
namespace {

class TourTest : public SamplesTest {
 protected:
  // The tour's scene, logged in, with the tour run and every answer in.
  void RunTour() {
    Load("QEVSampleScene");
    ASSERT_TRUE(LoggedIn());
    ASSERT_TRUE(Settle());
    standIn.server().ClearRequests();
    Press("btnSample");
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Settle());
    // The batch queue's last events leave at a pause.
    engine::Engine::Pause(true);
    ASSERT_TRUE(Settle());
  }
  static int Score() {
    engine::GameObject* go = Obj("QEVSample");
    QEVSample* sample = go ? go->GetComponent<QEVSample>() : nullptr;
    return sample ? sample->score : -1;
  }
};

TEST_F(TourTest, SendsEveryLogKindWithItsCount) {
  RunTour();
  const auto events = EventsByName();
  const std::pair<const char*, size_t> expected[] = {{"level_log", 12},   {"level_log_for_mini_game", 60},
                                                     {"task_quest_log", 6}, {"resource_log", 6},
                                                     {"ad_impression_log", 1}, {"ads_log", 3},
                                                     {"funnel_log", 6}};
  for (const auto& [name, count] : expected) {
    EXPECT_EQ(events.count(name) ? events.at(name) : 0u, count) << name;
  }
  // The counter log (beside the client's own scene counters) summed the two "2.ClickBuy" entries.
  size_t purchases = 0;
  for (const auto& e : standIn.core().Events()) {
    if (e.name != "counter_log" || e.Find("counterType") != "inapp_tracking") continue;
    ++purchases;
    EXPECT_EQ(e.Find("2.ClickBuy").value_or(""), "2");
    EXPECT_EQ(e.Find("4.0PurchasingUnavailable").value_or(""), "5");
  }
  EXPECT_EQ(purchases, 1u);
}

TEST_F(TourTest, WritesWhatEveryServiceAnswered) {
  RunTour();
  for (const char* line : {"User Properties: ", "name: ", "Time: ", "Gift code result: \n", "Active TriggerPoint level7 success",
                           "Mail Count: ", "Mail Reward: ", "Read mail 'Welcome to the samples' success", "Submit Email success",
                           "Inivte Count: ", "Update Score Leaderboard Success", "Event Leaderboard Season: {\"id\":",
                           "Update Score Leaderboard Season Success"}) {
    EXPECT_TRUE(Wrote(line)) << line;
  }
  EXPECT_EQ(CountWritten("User Properties: "), 2u);
  // The input mail was answered once, with the sample address.
  const auto actions = standIn.game().MailActions();
  size_t inputs = 0;
  for (const auto& a : actions) {
    if (a.kind == "input") {
      ++inputs;
      EXPECT_EQ(a.mailId, "sample-email");
      EXPECT_EQ(a.value, QEVSample::kSampleEmail);
    }
  }
  EXPECT_EQ(inputs, 1u);
  // The season score went to the first season only, beside the all-time one.
  size_t season = 0, global = 0;
  for (const auto& p : standIn.game().ScorePosts()) {
    season += p.board == "season";
    global += p.board == "global" && p.score == 1000;
  }
  EXPECT_EQ(season, 1u);
  EXPECT_EQ(global, 1u);
}

TEST_F(TourTest, AbsentMailAnswersAreWarnedAbout) {
  standIn.server().AddScript("/api/mail/mailnumber", {.status = 200, .body = ""});
  standIn.server().AddScript("/api/mail/all", {.status = 200, .body = "not json"});
  RunTour();
  EXPECT_TRUE(Wrote("Mail Reward: no answer"));
  EXPECT_TRUE(Wrote("Mails: no readable answer"));
  EXPECT_FALSE(Wrote("Read mail"));
}

TEST_F(TourTest, KeysDriveTheRankingEventsAndTheStopwatch) {
  Load("QEVSampleScene");
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  // Escape three times once the score period has passed: 700 goes out, the SDK holds the next two
  // back within the new period.
  StepFor(20.1f);
  for (int i = 0; i < 3; ++i) {
    Key(engine::KeyCode::Escape);
    ASSERT_TRUE(Settle());
  }
  EXPECT_EQ(Score(), 703);
  std::vector<std::int64_t> progress;
  for (const auto& p : standIn.game().ScorePosts()) {
    if (p.board == "progress") progress.push_back(p.score);
  }
  EXPECT_EQ(progress, std::vector<std::int64_t>{700});

  Key(engine::KeyCode::Backspace);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Wrote("Event Progress {\"id\":\"65f1c2a9e4b0d3a7c8e91b20\""));
  EXPECT_TRUE(Wrote("{\"Items\":["));

  // Return: each finished event is claimed at once and again 3 s later. The sample user ranks in
  // both, so each first claim is granted and the second, of a reward already taken, refused.
  Key(engine::KeyCode::Return);
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Settle());
  EXPECT_EQ(standIn.game().Claims().size(), 2u);
  EXPECT_EQ(CountWritten("Claim reward succeeded"), 2u);
  EXPECT_EQ(CountWritten("Claim reward failed"), 0u);
  StepFor(3.1f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(standIn.game().Claims().size(), 4u);
  EXPECT_EQ(CountWritten("Claim reward succeeded"), 2u);
  EXPECT_EQ(CountWritten("Claim reward failed"), 2u);

  // S and E in the same frame: the watch starts only.
  engine::Input::FeedKey(engine::KeyCode::S, true);
  engine::Input::FeedKey(engine::KeyCode::E, true);
  engine::Engine::Step(1.0f / 60);
  engine::Input::FeedKey(engine::KeyCode::S, false);
  engine::Input::FeedKey(engine::KeyCode::E, false);
  engine::Engine::Step(1.0f / 60);
  EXPECT_FALSE(Wrote("Duration: "));
  StepFor(2.1f);
  Key(engine::KeyCode::E);
  // Whole seconds of the client's counter, whose tick may fall on either side of the press.
  const auto durations = Lines("Duration: ");
  ASSERT_EQ(durations.size(), 1u);
  EXPECT_TRUE(durations[0] == "Duration: 2" || durations[0] == "Duration: 3") << durations[0];
}

TEST_F(TourTest, ScoresHeldBackByTheScorePaceAreSaidSo) {
  Load("QEVSampleScene");
  ASSERT_TRUE(LoggedIn());
  ASSERT_TRUE(Settle());
  Key(engine::KeyCode::Escape);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Wrote("Score 700 not sent: the SDK sends one score every 20 s, the next in ")) << ::testing::PrintToString(Lines("Score"));
  StepFor(20.1f);
  Key(engine::KeyCode::Escape);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Wrote("Score 701 sent"));
  std::vector<std::int64_t> progress;
  for (const auto& p : standIn.game().ScorePosts()) {
    if (p.board == "progress") progress.push_back(p.score);
  }
  EXPECT_EQ(progress, std::vector<std::int64_t>{701});
}

TEST_F(TourTest, TheMaintenanceHandlerGoesWithTheScene) {
  Load("QEVSampleScene");
  const size_t withTour = qev::QEVClient::OnMaintain.size();
  qev::QEVClient::OnMaintain.Invoke("back at 10:00");
  EXPECT_TRUE(Wrote("Main tain: back at 10:00"));
  Load("DurationSampleScene");
  EXPECT_EQ(qev::QEVClient::OnMaintain.size(), withTour - 1);
}

}  // namespace
}  // namespace samples::testing
