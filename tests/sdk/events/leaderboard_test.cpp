#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/json/json.h"
#include "sdk/events/leaderboard_reader.h"
#include "sdk/events/qev_leaderboad_season.h"
#include "sdk/events/qev_leaderboard.h"
#include "tests/sdk/events/game_services_fixture.h"

namespace qev::testing {
namespace {

using backend::Script;
using Errors = std::vector<std::pair<std::int64_t, std::string>>;

class LeaderboardTest : public GameServicesTest {
 protected:
  // Many players in three countries, the logged-in user in Vietnam, and two seasons.
  void LogInAndSeed() {
    // Login comes first because the seed below is keyed by Self(), which is empty until the client
    // has a user id.
    LoggedIn();
    nlohmann::json seed = {{"limit", 50}};
    const char* codes[] = {"VN", "US", "JP"};
    const char* names[] = {"Vietnam", "United States", "Japan"};
    // Player i scores 10 * i and the countries repeat every three players. The top row is
    // therefore p119 with 1190, and 119 % 3 = 2 makes it Japanese.
    for (int i = 0; i < 120; ++i) {
      seed["players"].push_back({{"userId", "p" + std::to_string(i)},
                                 {"userName", "Player " + std::to_string(i)},
                                 {"avatar", "av" + std::to_string(i) + ".png"},
                                 {"countryCode", codes[i % 3]},
                                 {"country", names[i % 3]},
                                 {"score", 10 * i}});
    }
    // The user gets a profile but no score, which keeps the user off the boards until one is
    // posted.
    seed["users"][Self()] = {{"userName", "Me"}, {"avatar", "me.png"}, {"countryCode", "VN"}, {"country", "Vietnam"}};
    // The first season's id contains a space to exercise URL escaping, and its second reward has
    // an upper bound that is not a number. The second season has nothing but an id.
    seed["seasons"] = nlohmann::json::parse(R"([
      {"id": "s 1", "scoreType": "levels", "eventType": 2, "endTime": 1800000000, "endClaimTime": 1800086400,
       "rewards": [{"topRange": "1|3", "reward": "crown"}, {"topRange": "4|x", "reward": "hat"}],
       "scores": {"p1": 500, "p2": 400}},
      {"id": "s2"}
    ])");
    Seed(seed.dump());
  }

  // Errors are not passed on, since no failure callback is given. When no board arrives the
  // expectation fails and the result is empty, so callers must check it before reading.
  std::optional<LeaderboardInfo> Global() {
    std::optional<LeaderboardInfo> board;
    QEVLeaderboard::GetLeaderBoardGlobal([&](const LeaderboardInfo& info) { board = info; }, nullptr);
    EXPECT_TRUE(StepUntil([&] { return board.has_value(); }));
    return board;
  }
};

TEST_F(LeaderboardTest, ThePlayersOwnRowAppearsOnceItsScoreIsPosted) {
  LogInAndSeed();
  std::optional<LeaderboardInfo> board = Global();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->limit, 50);
  // Rank 0 stands for a player who is not on the board yet.
  EXPECT_EQ(board->rank, 0);
  ASSERT_EQ(board->leaderboard.size(), 50u);
  EXPECT_EQ(board->leaderboard[0].userId, "p119");
  EXPECT_EQ(board->leaderboard[0].score, 1190);
  EXPECT_EQ(board->leaderboard[0].countryCode, "JP");
  EXPECT_FALSE(board->leaderboard[0].isSelf);

  Outcome posted;
  // Nine players, p111 to p119 with 1110 to 1190, score more than 1105. The user therefore comes
  // tenth, at index 9 below.
  QEVLeaderboard::UpdateScore(1105, Succeed(posted), Fail(posted));
  ASSERT_TRUE(Finish(posted));
  EXPECT_EQ(posted.successes, 1);
  const auto sent = standIn.server().Requests("/api/leaderboard/update");
  ASSERT_EQ(sent.size(), 1u);
  // Both sides are parsed, so spacing and member order do not matter.
  EXPECT_EQ(nlohmann::json::parse(sent[0].call.body), nlohmann::json::parse(R"({"score":1105})"));

  board = Global();
  ASSERT_TRUE(board);
  EXPECT_EQ(board->username, "Me");
  EXPECT_EQ(board->score, 1105);
  EXPECT_EQ(board->rank, 10);
  const LeaderboardItem& me = board->leaderboard.at(9);
  EXPECT_EQ(me.userId, Self());
  EXPECT_EQ(me.userName, "Me");
  EXPECT_EQ(me.avatar, "me.png");
  EXPECT_EQ(me.country, "Vietnam");
  EXPECT_TRUE(me.isSelf);
  // Exactly one row may carry the mark, not merely the one at the expected place.
  int selfRows = 0;
  for (const auto& row : board->leaderboard) selfRows += row.isSelf ? 1 : 0;
  EXPECT_EQ(selfRows, 1);

  // The country board holds only the player's country.
  std::optional<LeaderboardInfo> country;
  QEVLeaderboard::GetLeaderBoardInCountry([&](const LeaderboardInfo& info) { country = info; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return country.has_value(); }));
  ASSERT_FALSE(country->leaderboard.empty());
  for (const auto& row : country->leaderboard) EXPECT_EQ(row.countryCode, "VN");
  // The Vietnamese players are those whose number divides by three. Of them p111, p114 and p117
  // score above 1105, which puts the user fourth.
  EXPECT_EQ(country->rank, 4);
  EXPECT_EQ(standIn.server().RequestCount("/api/leaderboard/country"), 1u);
}

TEST_F(LeaderboardTest, BoardAnswersThatAreNoBoardFailWithTheReason) {
  LoggedIn();
  // A missing row member counts as an empty board, but a null one is an error. A row needs six
  // fields separated by bars: "VN|Vietnam|u1|A||30" has six, one of them empty, while the short
  // row has five. The seventh may be absent, and an eighth is ignored.
  struct Case {
    const char* what;
    std::string body;
    std::optional<size_t> rows;  // nothing: the request fails with 500
  } const cases[] = {
      {"no row member", R"({"username":"me","score":3,"rank":1,"limit":10})", 0},
      {"three rows", R"({"leaderboard":["VN|Vietnam|u1|A||30","VN|Vietnam|u2|B||20|0","US|USA|u3|C||10|1|x"]})", 3},
      {"null rows", R"({"leaderboard":null})", std::nullopt},
      {"empty body", "", std::nullopt},
      {"not JSON", "<html>", std::nullopt},
      {"short row", R"({"leaderboard":["VN|Vietnam|u1|A|30"]})", std::nullopt},
      {"null", "null", std::nullopt},
      {"an array", R"(["VN|Vietnam|u1|A||30"])", std::nullopt},
      {"a number", "0", std::nullopt},
  };
  using Board = std::function<void(std::function<void(const LeaderboardInfo&)>, QEVClient::ErrorCallback)>;
  // All three boards must treat the answers alike, so each of the nine cases runs against each
  // path. The lambdas bring the season board, which also takes an event id, to the same signature
  // as the others.
  const std::pair<const char*, Board> boards[] = {
      {"/api/leaderboard/global", [](auto done, auto fail) { QEVLeaderboard::GetLeaderBoardGlobal(done, fail); }},
      {"/api/leaderboard/country", [](auto done, auto fail) { QEVLeaderboard::GetLeaderBoardInCountry(done, fail); }},
      {"/api/leaderboardseason/leaderboard",
       [](auto done, auto fail) { QEVLeaderboadSeason::GetLeaderBoard("s1", done, fail); }},
  };
  for (const auto& [path, get] : boards) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(path) + ": " + test.what);
      // Removes the script of the previous case, so that only this case's body can be the answer.
      standIn.server().ClearScripts();
      standIn.server().AddScript(path, Script{.status = 200, .body = test.body});
      std::optional<LeaderboardInfo> board;
      Outcome outcome;
      get([&](const LeaderboardInfo& info) { board = info, ++outcome.successes; }, Fail(outcome));
      ASSERT_TRUE(Finish(outcome));
      if (test.rows) {
        ASSERT_TRUE(board);
        EXPECT_EQ(board->leaderboard.size(), *test.rows);
        EXPECT_TRUE(outcome.errors.empty());
      } else {
        EXPECT_FALSE(board);
        ASSERT_EQ(outcome.errors.size(), 1u);
        // The backend answered 200; the 500 is the code the client reports for a body it cannot
        // read as a board.
        EXPECT_EQ(outcome.errors[0].first, 500);
      }
    }
  }
}

// The quick reader of plain answers must agree with the general mapper on every text.
TEST(LeaderboardReading, TheQuickReaderAgreesWithTheGeneralMapper) {
  // The reference result. Text the mapper refuses and a row the LeaderboardInfo constructor throws
  // on both become an empty result, so the two routes can be compared without regard to how they
  // fail.
  auto general = [](const std::string& body) -> std::optional<LeaderboardInfo> {
    LeaderboardInfoRaw raw;
    if (!engine::json::DeserializeObject(body, raw)) return std::nullopt;
    try {
      return LeaderboardInfo(raw);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  // The route that callers use, with its exceptions turned into an empty result in the same way.
  auto parsed = [](const std::string& body) -> std::optional<LeaderboardInfo> {
    try {
      return QEVLeaderboard::ParseLeaderboard(body);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  };
  // The flag tells only whether the quick reader takes the text; the final results are compared in
  // either case. The limits are tested on both sides: a score of 9223372036854775807 and a rank of
  // 2147483647 are taken, and one more of either is declined. Complete surrogate pairs are taken,
  // lone halves are not.
  struct Case {
    const char* body;
    bool quick;  // the quick reader takes it
  } const cases[] = {
      {R"({"username":"Mé","avatar":null,"score":-12,"rank":3,"limit":100,"leaderboard":["VN|Việt Nam|u1|Ann|a|5|0"]})",
       true},
      {R"( { } )", true},
      {R"({"extra":"x","n":1,"t":true,"leaderboard":[]})", true},
      {R"({"leaderboard":["a|b|c|d|e"]})", true},  // taken, and refused for its short row
      {R"({"score":9223372036854775807,"rank":2147483647})", true},
      {R"({"username":"Aé","leaderboard":["VN|V|u|"q"|a|1"]})", false},
      {R"({"username":"A\"B\\\/\b\f\n\r\t","leaderboard":["VN|Vi\u1EC7t Nam|u1|\"q\"|a|1","US|U|u2|\u00e9\u0000|a|2"]})",
       true},
      {R"({"user\u006eame":"x","avatar":"\uD83D\uDE00"})", true},
      {R"({"username":"\uD83D"})", false},
      {R"({"username":"\uDE00x"})", false},
      {R"({"username":"\uD83D\u0041"})", false},
      {R"({"username":"\u12"})", false},
      {R"({"username":"\x"})", false},
      {R"({"username":"ab\)", false},
      {R"({"score":1.0})", false},
      {R"({"score":1e2})", false},
      {R"({"score":9223372036854775808})", false},
      {R"({"rank":2147483648})", false},
      {R"({"score":01})", false},
      {R"({"leaderboard":null})", false},
      {R"({"leaderboard":[null]})", false},
      {R"({"leaderboard":["x"],"leaderboard":["VN|V|u|n|a|1"]})", false},
      {R"({"nested":{"a":1}})", false},
      {"{\"username\":\"\xff\"}", false},
      {"{\"username\":\"a\tb\"}", false},
      {R"({"score":"7"})", false},
      {R"({"score":1} x)", false},
      {R"([1,2])", false},
      {"", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.body);
    bool taken = false;
    try {
      // An empty result means that the reader declined the text. Only invalid_argument counts as
      // taken; another exception would fail the test.
      taken = detail::ReadPlainLeaderboard(test.body).has_value();
    } catch (const std::invalid_argument&) {
      taken = true;  // a short row, as LeaderboardItem reports it
    }
    EXPECT_EQ(taken, test.quick);
    const auto expected = general(test.body);
    const auto actual = parsed(test.body);
    // Two empty results agree as well, and then there are no members left to compare.
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (!expected) continue;
    EXPECT_EQ(actual->username, expected->username);
    EXPECT_EQ(actual->avatar, expected->avatar);
    EXPECT_EQ(actual->score, expected->score);
    EXPECT_EQ(actual->rank, expected->rank);
    EXPECT_EQ(actual->limit, expected->limit);
    ASSERT_EQ(actual->leaderboard.size(), expected->leaderboard.size());
    for (size_t i = 0; i < actual->leaderboard.size(); ++i) {
      // Comparing the JSON text of the rows covers whatever members a row writes, without naming
      // them here.
      EXPECT_EQ(actual->leaderboard[i].ToJsonText(), expected->leaderboard[i].ToJsonText());
    }
  }
}

// Only the exact body "1" acknowledges a post. Near misses such as " 1" or "true" fail although
// the status is 200, and the error carries that 200 with an empty text.
TEST_F(LeaderboardTest, ScorePostsAreAcknowledgedByOneExactly) {
  LoggedIn();
  for (const char* body : {"0", " 1", "true", ""}) {
    SCOPED_TRACE(body);
    standIn.server().ClearScripts();
    standIn.server().AddScript("/api/leaderboard/update", Script{.status = 200, .body = body});
    standIn.server().AddScript("/api/leaderboardseason/update", Script{.status = 200, .body = body});
    // Each post has its own outcome, as both are sent before either is waited for.
    Outcome global, season;
    QEVLeaderboard::UpdateScore(5, Succeed(global), Fail(global));
    QEVLeaderboadSeason::UpdateScore("s2", 5, Succeed(season), Fail(season));
    ASSERT_TRUE(Finish(global));
    ASSERT_TRUE(Finish(season));
    EXPECT_EQ(global.errors, (Errors{{200, ""}}));
    EXPECT_EQ(season.errors, (Errors{{200, ""}}));
  }
  // A post that is not acknowledged reaches its own failure callback but not the client-wide
  // OnApiError event.
  EXPECT_TRUE(apiErrors.empty());
}

// Follows one season from the list through a score post to its board.
TEST_F(LeaderboardTest, SeasonsWithTheirBandsBoardsAndScores) {
  LogInAndSeed();
  std::optional<std::vector<QEVLeaderboadSeason::EventData>> seasons;
  QEVLeaderboadSeason::GetActiveEventsData([&](const auto& list) { seasons = list; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return seasons.has_value(); }));
  // The season that has only an id is listed too; its missing members do not make the list fail.
  ASSERT_EQ(seasons->size(), 2u);
  const auto& first = (*seasons)[0];
  EXPECT_EQ(first.id, "s 1");
  EXPECT_EQ(first.scoreType, "levels");
  EXPECT_EQ(first.eventType, 2);
  EXPECT_EQ(first.endTime, 1800000000);
  ASSERT_EQ(first.rewards.size(), 2u);
  EXPECT_EQ(first.rewards[0].fromTop, 1);
  EXPECT_EQ(first.rewards[0].toTop, 3);
  EXPECT_EQ(first.rewards[1].fromTop, 4);
  // In "4|x" the upper bound is not a number and reads as 0, while the lower bound and the reward
  // are kept.
  EXPECT_EQ(first.rewards[1].toTop, 0);
  EXPECT_EQ(first.rewards[1].reward, "hat");

  Outcome posted;
  // The season already holds 500 for p1 and 400 for p2, so 450 puts the user second of three, at
  // index 1 below.
  QEVLeaderboadSeason::UpdateScore("s 1", 450, Succeed(posted), Fail(posted));
  ASSERT_TRUE(Finish(posted));
  EXPECT_EQ(posted.successes, 1);
  const auto sent = standIn.server().Requests("/api/leaderboardseason/update");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(sent[0].call.body), nlohmann::json::parse(R"({"eventId":"s 1","score":450})"));

  std::optional<LeaderboardInfo> board;
  QEVLeaderboadSeason::GetLeaderBoard("s 1", [&](const LeaderboardInfo& info) { board = info; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return board.has_value(); }));
  ASSERT_EQ(board->leaderboard.size(), 3u);
  EXPECT_EQ(board->rank, 2);
  EXPECT_TRUE(board->leaderboard[1].isSelf);
  EXPECT_EQ(board->leaderboard[1].score, 450);
  // The space in the id has to travel as %20; the raw target is compared because a decoded one
  // would hide the escaping.
  EXPECT_EQ(Targets("/api/leaderboardseason/leaderboard").at(0), "/api/leaderboardseason/leaderboard?eventId=s%201");

  // A season list that is no array fails as a whole.
  standIn.server().AddScript("/api/leaderboardseason/events", Script{.status = 200, .body = R"({"id":"s 1"})"});
  Outcome broken;
  QEVLeaderboadSeason::GetActiveEventsData([&](const auto&) { ++broken.successes; }, Fail(broken));
  ASSERT_TRUE(Finish(broken));
  // The lone object is not taken as a list of one: the success callback does not run and the
  // caller gets a 500.
  EXPECT_EQ(broken.successes, 0);
  EXPECT_EQ(broken.errors.at(0).first, 500);
}

}  // namespace
}  // namespace qev::testing
