#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/events/qev_event_progress.h"
#include "sdk/events/qev_event_timeline.h"
#include "sdk/events/qev_leaderboad_season.h"
#include "tests/sdk/events/game_services_fixture.h"

namespace qev::testing {
namespace {

using backend::Script;
using Errors = std::vector<std::pair<std::int64_t, std::string>>;

// "SELF" stands for the logged-in user's id.
constexpr const char* kSeed = R"({
  "players": [
    {"userId": "p1", "userName": "Ann", "avatar": "a.png", "countryCode": "VN", "country": "Vietnam"},
    {"userId": "p2", "userName": "Bob", "avatar": "b.png", "countryCode": "US", "country": "United States"}
  ],
  "events": [
    {"id": "spring 1", "rankingType": 2, "triggerPoint": "level 5", "scoreType": "stars", "eventType": 3,
     "endTime": 1700000000, "endClaimTime": 1700086400, "milestones": "10,20",
     "rewards": [{"topRange": "1|10", "reward": "gold"}, {"topRange": "11|", "reward": "silver"}]},
    {"id": "winter", "rankingType": 2, "finished": true, "milestones": "5",
     "rewards": [{"topRange": "1|3", "reward": "gems:30"}], "scores": {"p1": 90, "SELF": 70, "p2": 10}},
    {"id": "race a", "rankingType": 1, "minRating": 0, "rewards": [{"topRange": "1|1", "reward": "cup"}],
     "scores": {"p1": 300, "p2": 100}},
    {"id": "race b", "rankingType": 1, "minRating": 2.5},
    {"id": "race old", "rankingType": 1, "finished": true, "rewards": [{"topRange": "1|2", "reward": "medal"}],
     "scores": {"SELF": 50, "p2": 40}}
  ]
})";

// The seed cannot stay a fixed string, because some scores belong to a user whose id is known only
// after login. This fixture fills that id in; the client, the server and the stepping helpers come
// from the base class.
class RankingEventsTest : public GameServicesTest {
 protected:
  // Logs in, then seeds with the user's own id in place of SELF.
  void LogInAndSeed() {
    // The login has to come first, since Self() below is the id of the user who logged in.
    LoggedIn();
    std::string seed = kSeed;
    // Each round searches from the start again, so the loop ends only when no "SELF" is left. The
    // id put in must therefore not contain that text itself.
    for (auto at = seed.find("SELF"); at != std::string::npos; at = seed.find("SELF")) seed.replace(at, 4, Self());
    Seed(seed);
  }
};

// A band is split at the bars into a first and a last rank. A part that is empty or no number
// reads as 0, so "11|" gives 11 and 0 and "|5" gives 0 and 5, while a third part is ignored:
// "2|3|9" gives 2 and 3.
TEST(RankingRecords, RewardBandsAndPlayerRows) {
  struct Band {
    const char* range;
    std::int32_t from, to;
  } const bands[] = {{"1|10", 1, 10}, {"1|x", 1, 0}, {"11|", 11, 0}, {"|5", 0, 5}, {"2|3|9", 2, 3}};
  for (const Band& band : bands) {
    SCOPED_TRACE(band.range);
    const QEVEventProgress::RewardTopData progress(QEVEventProgress::RewardTopRawData{band.range, "r"});
    EXPECT_EQ(progress.fromTop, band.from);
    EXPECT_EQ(progress.toTop, band.to);
    EXPECT_EQ(progress.reward, "r");
    // The timeline class has record types of its own, so the same band text is run through both.
    const QEVEventTimeline::RewardTopData timeline(QEVEventTimeline::RewardTopRawData{band.range, "r"});
    EXPECT_EQ(timeline.toTop, band.to);
  }
  // Without a bar there is no second part at all, which throws. An empty second part, as in "11|",
  // is still accepted.
  EXPECT_THROW(QEVEventProgress::RewardTopData(QEVEventProgress::RewardTopRawData{"5", ""}), std::invalid_argument);

  struct Row {
    const char* text;
    const char* avatar;
    std::int32_t score;
    bool self;
  } const rows[] = {{"u1|Ann|a.png|250", "a.png", 250, false},
                    {"u1|Ann|a.png|250|me", "a.png", 250, true},
                    {"u1|Ann||abc", "", 0, false},
                    {"u1|Ann|a.png|-7||", "a.png", -7, true}};
  // The fifth field marks the user's own row by being there, whatever it holds:
  // "u1|Ann|a.png|-7||" has an empty fifth field and still counts as self. A score that is no
  // number, such as "abc", becomes 0, and an empty avatar is kept as it is.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    const QEVEventTimeline::UserData user(row.text);
    EXPECT_EQ(user.userId, "u1");
    EXPECT_EQ(user.userName, "Ann");
    EXPECT_EQ(user.avatar, row.avatar);
    EXPECT_EQ(user.score, row.score);
    EXPECT_EQ(user.isSelf, row.self);
  }
  // Three fields leave no score to read, so the row throws instead of falling back to 0.
  EXPECT_THROW(QEVEventProgress::UserData("u1|Ann|a.png"), std::invalid_argument);
}

// Scores offered too soon are dropped, not queued. Counted from the start, 5 is dropped at 0 s, 10
// goes out at 21 s, 20 is dropped at about 26 s and 30 goes out at about 42 s, which leaves two
// posts.
TEST_F(RankingEventsTest, ProgressScoresLeaveAtMostOncePerScorePeriod) {
  LogInAndSeed();
  const char* path = "/api/sdk/ranking/updatescore";
  QEVEventProgress::UpdateScore("spring 1", 5);  // the client has only just started
  StepFor(21);
  QEVEventProgress::UpdateScore("spring 1", 10);
  ASSERT_TRUE(Answered(path, 1));
  StepFor(5);
  QEVEventProgress::UpdateScore("spring 1", 20);  // 5 s after the last send
  // Together with the 5 s before, this passes the point where a new score may go out. Had the 20
  // been held back, it would have been sent by now and the count below would be 2.
  StepFor(16);
  EXPECT_EQ(standIn.server().RequestCount(path), 1u);
  QEVEventProgress::UpdateScore("spring 1", 30);  // 21 s after the last send
  ASSERT_TRUE(Answered(path, 2));
  // A few more frames give a surplus post the chance to show up before the posts are counted.
  StepFor(0.5f);

  const auto posts = standIn.game().ScorePosts();
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].score, 10);
  EXPECT_EQ(posts[1].score, 30);
  EXPECT_EQ(posts[1].userId, Self());
  const auto sent = standIn.server().Requests(path);
  // Both sides are parsed, so key order and spacing do not matter. The ranking type is absent from
  // the body because it travels in the query, as the next check shows.
  EXPECT_EQ(nlohmann::json::parse(sent[0].call.body), nlohmann::json::parse(R"({"eventId":"spring 1","score":10})"));
  EXPECT_EQ(sent[0].call.target, "/api/sdk/ranking/updatescore?rankingType=2");
  EXPECT_EQ(sent[0].call.Header("Content-Type"), "application/json");
}

TEST_F(RankingEventsTest, TheEventOfATriggerPointIsParsedAndAMissingOneCallsNothing) {
  LogInAndSeed();
  std::optional<QEVEventProgress::EventData> event;
  Outcome outcome;
  // The event is stored only by the success callback, so a filled optional also proves which of
  // the two callbacks ran.
  QEVEventProgress::GetEventData("level 5", [&](const auto& e) { event = e; }, Fail(outcome));
  ASSERT_TRUE(StepUntil([&] { return event.has_value(); }));
  EXPECT_EQ(event->id, "spring 1");
  EXPECT_EQ(event->triggerPoint, "level 5");
  EXPECT_EQ(event->scoreType, "stars");
  EXPECT_EQ(event->eventType, 3);
  EXPECT_EQ(event->endClaimTime, 1700086400);
  EXPECT_EQ(event->milestones, "10,20");
  ASSERT_EQ(event->rewards.size(), 2u);
  EXPECT_EQ(event->rewards[0].fromTop, 1);
  EXPECT_EQ(event->rewards[0].toTop, 10);
  // The last band is open: "11|" starts at rank 11 and keeps 0 as its last rank.
  EXPECT_EQ(event->rewards[1].fromTop, 11);
  EXPECT_EQ(event->rewards[1].toTop, 0);
  EXPECT_EQ(Targets("/api/sdk/ranking/events").at(0), "/api/sdk/ranking/events?rankingType=2&triggerPoint=level%205");

  // Without the reset, the event of the first call would still be there and hide the outcome of
  // the second.
  event.reset();
  // Unescaped, the ampersand would end the trigger point and add a second rankingType to the
  // query. Escaped, the whole text is one trigger point that no seeded event has.
  QEVEventProgress::GetEventData("level&rankingType=1", [&](const auto& e) { event = e; }, Fail(outcome));
  ASSERT_TRUE(Answered("/api/sdk/ranking/events", 2));
  // Neither callback is expected, so there is nothing to wait for. The test waits for the answer
  // and then steps on a little, so that a wrong callback would still be seen.
  StepFor(0.2f);
  EXPECT_FALSE(event);
  EXPECT_FALSE(outcome.done());
}

// A refused claim comes back with HTTP status 200, so the error carries 200 and an empty text, and
// no entry is added to apiErrors. The backend records both attempts and marks only the first as
// granted.
TEST_F(RankingEventsTest, AClaimIsGrantedOnceThenRefused) {
  LogInAndSeed();
  Outcome first, second;
  QEVEventProgress::ClaimReward("winter", Succeed(first), Fail(first));
  ASSERT_TRUE(Finish(first));
  QEVEventProgress::ClaimReward("winter", Succeed(second), Fail(second));
  ASSERT_TRUE(Finish(second));
  EXPECT_EQ(first.successes, 1);
  EXPECT_TRUE(first.errors.empty());
  EXPECT_EQ(second.successes, 0);
  EXPECT_EQ(second.errors, (Errors{{200, ""}}));
  EXPECT_TRUE(apiErrors.empty());
  const auto claims = standIn.game().Claims();
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_TRUE(claims[0].granted);
  EXPECT_FALSE(claims[1].granted);

  // Only the exact text "1" is an acknowledgement.
  for (const char* body : {" 1", "true", ""}) {
    SCOPED_TRACE(body);
    // Drops the script of the previous round, so that the body under test is the only one set for
    // the path.
    standIn.server().ClearScripts();
    standIn.server().AddScript("/api/sdk/ranking/claim/race old", Script{.status = 200, .body = body});
    Outcome outcome;
    QEVEventTimeline::ClaimReward("race old", Succeed(outcome), Fail(outcome));
    ASSERT_TRUE(Finish(outcome));
    EXPECT_EQ(outcome.errors, (Errors{{200, ""}}));
  }
  // The path prefix leaves out the claims for "winter" made earlier, so the first match is the
  // first "race old" request. Its space goes out as %20, although the script above is set under
  // the plain path.
  EXPECT_EQ(Targets("/api/sdk/ranking/claim/race").at(0), "/api/sdk/ranking/claim/race%20old?rankingType=1");
}

TEST_F(RankingEventsTest, FinishedEventsCarryTheTopPlayersWithTheOwnRow) {
  LogInAndSeed();
  std::optional<std::vector<QEVEventProgress::EventFinishedData>> finished;
  // No error callback is given here; a failure would show as the wait below running out.
  QEVEventProgress::GetFinishEvents([&](const auto& list) { finished = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return finished.has_value(); }));
  ASSERT_EQ(finished->size(), 1u);
  const auto& winter = (*finished)[0];
  EXPECT_EQ(winter.id, "winter");
  // The winter scores are 90, 70 and 10 and the user's own is 70, hence rank 2. That lies in the
  // band "1|3", whose reward is "gems:30".
  EXPECT_EQ(winter.top, 2);
  EXPECT_EQ(winter.reward, "gems:30");
  ASSERT_EQ(winter.topPlayerDatas.size(), 3u);
  EXPECT_EQ(winter.topPlayerDatas[0].userName, "Ann");
  EXPECT_EQ(winter.topPlayerDatas[0].score, 90);
  EXPECT_FALSE(winter.topPlayerDatas[0].isSelf);
  EXPECT_EQ(winter.topPlayerDatas[1].userId, Self());
  EXPECT_TRUE(winter.topPlayerDatas[1].isSelf);

  std::optional<std::vector<QEVEventTimeline::EventFinishedData>> timeline;
  // The same request path serves both classes, and the ranking type tells their events apart. The
  // timeline sees "race old", where the user's 50 beats 40 and gives rank 1.
  QEVEventTimeline::GetFinishEvents([&](const auto& list) { timeline = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return timeline.has_value(); }));
  ASSERT_EQ(timeline->size(), 1u);
  EXPECT_EQ((*timeline)[0].id, "race old");
  EXPECT_EQ((*timeline)[0].top, 1);
}

TEST_F(RankingEventsTest, TimelineEventsForARatingAndTheLeaderboardOfAScore) {
  LogInAndSeed();
  std::optional<std::vector<QEVEventTimeline::EventData>> events;
  // A rating of 1.5 reaches the minimum of "race a", which is 0, but not the 2.5 of "race b". The
  // rating of 3 used below reaches both. "race old" is finished and is left out each time.
  QEVEventTimeline::GetActiveEventsData(1.5, [&](const auto& list) { events = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return events.has_value(); }));
  ASSERT_EQ(events->size(), 1u);
  EXPECT_EQ((*events)[0].id, "race a");
  EXPECT_EQ((*events)[0].rewards.at(0).toTop, 1);
  events.reset();
  QEVEventTimeline::GetActiveEventsData(3, [&](const auto& list) { events = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return events.has_value(); }));
  EXPECT_EQ(events->size(), 2u);
  // The rating is written in its shortest form: 1.5 keeps its fraction and 3 has no decimal point.
  EXPECT_EQ(Targets("/api/sdk/ranking/events"),
            (std::vector<std::string>{"/api/sdk/ranking/events?rankingType=1&ratingPoint=1.5",
                                      "/api/sdk/ranking/events?rankingType=1&ratingPoint=3"}));

  std::optional<std::vector<QEVEventTimeline::UserData>> rows;
  // The seeded scores are 300 and 100, so 250 puts the user second of three.
  QEVEventTimeline::UpdateScoreAndGetLeaderBoard("race a", 250, [&](const auto& list) { rows = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return rows.has_value(); }));
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0].userId, "p1");
  EXPECT_EQ((*rows)[1].userId, Self());
  EXPECT_EQ((*rows)[1].score, 250);
  EXPECT_TRUE((*rows)[1].isSelf);
  EXPECT_FALSE((*rows)[2].isSelf);
  const auto sent = standIn.server().Requests("/api/sdk/ranking/leaderboard/race a");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].call.method, "POST");
  EXPECT_EQ(sent[0].call.target, "/api/sdk/ranking/leaderboard/race%20a?score=250&rankingType=1");
  // Although this is a POST, the score is sent in the query and the body stays empty.
  EXPECT_TRUE(sent[0].call.body.empty());

  // An empty array is a valid answer and must arrive as a success with no events, unlike null.
  standIn.server().AddScript("/api/sdk/ranking/events", Script{.status = 200, .body = "[]"});
  events.reset();
  QEVEventTimeline::GetActiveEventsData(0, [&](const auto& list) { events = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return events.has_value(); }));
  EXPECT_TRUE(events->empty());
}

TEST_F(RankingEventsTest, AnAnswerThatCannotBeParsedFailsAsAWhole) {
  // No seed is needed, because each answer below is scripted.
  LoggedIn();
  struct Case {
    const char* what;
    const char* path;
    std::string body;
  } const cases[] = {
      {"no array", "/api/sdk/ranking/finishes", R"({"id":"x"})"},
      {"short row", "/api/sdk/ranking/finishes", R"([{"id":"x","topPlayerRawDatas":["a|b|c"]}])"},
      {"empty body", "/api/sdk/ranking/finishes", ""},
      {"band without a last rank", "/api/sdk/ranking/events", R"([{"id":"x","rewards":[{"topRange":"3"}]}])"},
  };
  // One bad element spoils the whole answer. The row "a|b|c" has no score and the band "3" has no
  // bar, so building the record throws, and the caller gets an error in place of a shortened list.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    standIn.server().ClearScripts();
    standIn.server().AddScript(test.path, Script{.status = 200, .body = test.body});
    Outcome outcome;
    if (std::string(test.path) == "/api/sdk/ranking/finishes") {
      QEVEventTimeline::GetFinishEvents([&](const auto&) { ++outcome.successes; }, Fail(outcome));
    } else {
      QEVEventTimeline::GetActiveEventsData(1, [&](const auto&) { ++outcome.successes; }, Fail(outcome));
    }
    ASSERT_TRUE(Finish(outcome));
    EXPECT_EQ(outcome.successes, 0);
    ASSERT_EQ(outcome.errors.size(), 1u);
    // The server answered 200; the 500 is set on the client side for an answer that could not be
    // read. It comes with a text, unlike a refused claim.
    EXPECT_EQ(outcome.errors[0].first, 500);
    EXPECT_FALSE(outcome.errors[0].second.empty());
  }
}

// A list call answered with something that is no list (null above all) fails like an unparseable
// answer, never as an empty success.
TEST_F(RankingEventsTest, AListAnsweredWithAnotherValueFails) {
  LoggedIn();
  struct Call {
    const char* what;
    const char* path;
    // The callbacks take lists of different types, so each entry binds its own success callback
    // and leaves only the Outcome and the error callback to the loop.
    std::function<void(Outcome&, QEVClient::ErrorCallback)> run;
  };
  const Call calls[] = {
      {"progress finishes", "/api/sdk/ranking/finishes",
       [](Outcome& o, auto fail) { QEVEventProgress::GetFinishEvents([&o](const auto&) { ++o.successes; }, fail); }},
      {"timeline finishes", "/api/sdk/ranking/finishes",
       [](Outcome& o, auto fail) { QEVEventTimeline::GetFinishEvents([&o](const auto&) { ++o.successes; }, fail); }},
      {"timeline events", "/api/sdk/ranking/events",
       [](Outcome& o, auto fail) {
         QEVEventTimeline::GetActiveEventsData(
             1, [&o](const auto&) { ++o.successes; }, fail);
       }},
      {"season events", "/api/leaderboardseason/events",
       [](Outcome& o, auto fail) {
         QEVLeaderboadSeason::GetActiveEventsData([&o](const auto&) { ++o.successes; }, fail);
       }},
      {"timeline board", "/api/sdk/ranking/leaderboard/e1",
       [](Outcome& o, auto fail) {
         QEVEventTimeline::UpdateScoreAndGetLeaderBoard(
             "e1", 5, [&o](const auto&) { ++o.successes; }, fail);
       }},
  };
  for (const Call& call : calls) {
    // Five calls with six bodies each make 30 rounds. The padded " null " makes sure that blanks
    // around the word do not get it past the check.
    for (const char* body : {"null", " null ", "7", R"("rows")", "{}", "true"}) {
      SCOPED_TRACE(std::string(call.what) + ": " + body);
      standIn.server().ClearScripts();
      standIn.server().AddScript(call.path, Script{.status = 200, .body = body});
      Outcome outcome;
      call.run(outcome, Fail(outcome));
      ASSERT_TRUE(Finish(outcome));
      EXPECT_EQ(outcome.successes, 0);
      // Exactly one error, together with zero successes, shows that a call does not report twice.
      ASSERT_EQ(outcome.errors.size(), 1u);
      EXPECT_EQ(outcome.errors[0].first, 500);
    }
  }
}

// Nobody has logged in or made a client here, so the calls must return without a request and
// without either callback, error callback included.
TEST_F(RankingEventsTest, NothingHappensWithoutAClient) {
  Outcome outcome;
  QEVEventProgress::UpdateScore("spring 1", 5);
  QEVEventProgress::ClaimReward("winter", Succeed(outcome), Fail(outcome));
  QEVEventTimeline::GetActiveEventsData(1, [&](const auto&) { ++outcome.successes; }, Fail(outcome));
  StepFor(0.2f);
  EXPECT_FALSE(outcome.done());
  EXPECT_TRUE(standIn.server().Requests().empty());
}

}  // namespace
}  // namespace qev::testing
