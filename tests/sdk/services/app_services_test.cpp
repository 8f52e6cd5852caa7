/*
 * Tests the calls that talk to the app endpoints: server time, update check, tester report and
 * gift code redemption, along with the URL escaping that gift codes rely on. The answers come
 * either from the test backend's own logic or from a scripted HTTP answer set for one path.
 * Callbacks fire while the engine is stepped, so a test stores their result in an optional and
 * steps until it is filled. Where an answer may call no callback, the test waits for the request
 * instead and then settles.
 */
#include <gtest/gtest.h>

#include "sdk/apps/qev_app.h"
#include "sdk/apps/qev_tester.h"
#include "sdk/utilities/qev_time.h"
#include "sdk/utilities/url_escape.h"
#include "sdk/validator/validator_gift_code.h"
#include "tests/sdk/services/services_fixture.h"

namespace qev::testing {
namespace {

using backend::AppService;
using backend::Script;
using backend::UpdateAnswer;
using Json = nlohmann::ordered_json;

class AppServicesTest : public ServicesTest {};

TEST(UrlEscape, KeepsUnreservedCharactersAndEncodesEveryOtherByte) {
  EXPECT_EQ(EscapeUrlComponent("Az09-._~"), "Az09-._~");
  EXPECT_EQ(EscapeUrlComponent("a/b c&d=e?"), "a%2Fb%20c%26d%3De%3F");
  // The first character is two bytes in UTF-8, and each byte is escaped separately. The percent
  // sign is escaped too, so that text which looks escaped survives a round trip.
  EXPECT_EQ(EscapeUrlComponent("\xC3\xA9%"), "%C3%A9%25");
  EXPECT_EQ(EscapeUrlComponent(""), "");
}

TEST_F(AppServicesTest, ServerTimeIsTheBackendClockWithItsOffset) {
  backend::LoginSettings settings;
  settings.clockOffsetSeconds = 3600;
  LoggedIn(settings);
  std::optional<DateTime> time;
  QEVTime::GetUTCTime([&](DateTime value) { time = value; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return time.has_value(); }));
  const double ahead = std::chrono::duration<double>(*time - UtcNow()).count();
  // The margin of 60 seconds covers the time between the backend's answer and the local clock
  // reading.
  EXPECT_NEAR(ahead, 3600, 60);
}

TEST_F(AppServicesTest, ServerTimeAnswersThatAreNoTimeCallTheRightCallback) {
  LoggedIn();
  // Three outcomes are told apart: a number, even with spaces around it, calls success; a number
  // out of range or a failed request calls failure; text that is no number calls neither.
  struct Case {
    const char* what;
    Script script;
    bool success;
    std::string failure;  // "" for none
  } cases[] = {
      {"ticks", Script{.status = 200, .body = " 630822816000000000 "}, true, ""},
      {"no number", Script{.status = 200, .body = "abc"}, false, ""},
      {"negative", Script{.status = 200, .body = "-5"}, false, "Ticks must be between"},
      {"server error", Script{.status = 500, .body = R"({"Message": "boom"})"}, false, "boom"},
  };
  for (const Case& test : cases) {
    // Clears the previous case's script, so that only the current one can answer.
    standIn.server().ClearScripts();
    standIn.server().AddScript(AppService::kTimePath, test.script);
    // Requests add up across the cases, so the wait below is for one more than were there before.
    const size_t before = standIn.server().RequestCount(AppService::kTimePath);
    std::optional<DateTime> time;
    std::optional<std::string> failure;
    QEVTime::GetUTCTime([&](DateTime value) { time = value; }, [&](const std::string& text) { failure = text; });
    ASSERT_TRUE(Received(AppService::kTimePath, before + 1)) << test.what;
    // The "abc" answer calls no callback, so there is nothing to step towards. Waiting for the
    // request and then settling also catches a callback that should not have come.
    Settle();
    EXPECT_EQ(time.has_value(), test.success) << test.what;
    if (test.success) {
      EXPECT_EQ(ToTicks(*time), 630822816000000000) << test.what;
    }
    EXPECT_EQ(failure.has_value(), !test.failure.empty()) << test.what;
    if (failure) {
      EXPECT_NE(failure->find(test.failure), std::string::npos) << *failure;
    }
  }
}

TEST_F(AppServicesTest, UpdateCheckNeedsNoLoginAndReportsEachAnswerKind) {
  QEVCore* c = MakeClient();
  struct Case {
    const char* what;
    UpdateAnswer::Kind kind;
    std::optional<Script> script;
    int expected;  // -1 nothing to update, 0 / 1 forceUpdate, 200 an error
  } cases[] = {
      {"none", UpdateAnswer::Kind::None, std::nullopt, -1},
      {"optional", UpdateAnswer::Kind::Optional, std::nullopt, 0},
      {"forced", UpdateAnswer::Kind::Forced, std::nullopt, 1},
      {"malformed", UpdateAnswer::Kind::None, Script{.status = 200, .body = "{oops"}, 200},
  };
  for (const Case& test : cases) {
    standIn.server().ClearScripts();
    if (test.script) standIn.server().AddScript(AppService::kUpdatePath, *test.script);
    standIn.apps().SetUpdateAnswer(UpdateAnswer{.kind = test.kind, .version = "2.0.0"});
    // The three callbacks are folded into one number, so every case can wait for the same
    // condition and compare one value.
    std::optional<int> result;
    std::optional<UpdateInfo> update;
    QEVApp::GetUpdate(
        "en",
        [&](const UpdateInfo& info) {
          update = info;
          result = info.forceUpdate;
        },
        [&] { result = -1; }, [&](std::int64_t code, const std::string&) { result = static_cast<int>(code); });
    // The malformed body arrives with HTTP status 200, and that status is the code the error
    // callback gets, although the request itself went through.
    ASSERT_TRUE(StepUntil([&] { return result.has_value(); })) << test.what;
    EXPECT_EQ(*result, test.expected) << test.what;
    if (update) {
      EXPECT_EQ(update->version, "2.0.0") << test.what;
    }
  }
  const auto checks = standIn.apps().UpdateChecks();
  // Four cases ran, but the malformed one was answered by its script, which leaves three checks
  // for the endpoint to record.
  ASSERT_EQ(checks.size(), 3u) << "the scripted answer never reaches the endpoint";
  EXPECT_FALSE(checks[0].hadAuthorization);
  std::vector<std::string> members;
  for (const auto& [name, value] : checks[0].body.items()) members.push_back(name);
  // The ordered JSON type keeps the members as they were sent, so this also fixes their order in
  // the request.
  EXPECT_EQ(members, (std::vector<std::string>{"appId", "os", "version", "lang", "sdkVersion"}));
  EXPECT_EQ(checks[0].body["appId"], "app-1");
  EXPECT_EQ(checks[0].body["os"], 1);
  EXPECT_EQ(checks[0].body["version"], "1.0.3");
  EXPECT_EQ(checks[0].body["lang"], "en");
  EXPECT_EQ(checks[0].body["sdkVersion"], "1.2.1.1");

  // Removes the malformed script from the last case. The backend's own answer is still "nothing to
  // update" from that case, so the second callback is the one to wait for.
  standIn.server().ClearScripts();
  ASSERT_TRUE(LogIn(c));
  bool done = false;
  QEVApp::GetUpdate("en", nullptr, [&] { done = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return done; }));
  EXPECT_TRUE(standIn.apps().UpdateChecks().back().hadAuthorization) << "a held token goes along";
}

// An exception from the success handler is caught and passed on: the code is the HTTP status 200
// and the text is the exception's message.
TEST_F(AppServicesTest, AThrowingUpdateHandlerReachesTheErrorCallback) {
  MakeClient();
  standIn.apps().SetUpdateAnswer(UpdateAnswer{.kind = UpdateAnswer::Kind::Forced});
  std::optional<std::pair<std::int64_t, std::string>> failure;
  QEVApp::GetUpdate(
      "en", [](const UpdateInfo&) { throw std::runtime_error("handler failed"); }, nullptr,
      [&](std::int64_t code, const std::string& text) { failure.emplace(code, text); });
  ASSERT_TRUE(StepUntil([&] { return failure.has_value(); }));
  EXPECT_EQ(*failure, (std::pair<std::int64_t, std::string>(200, "handler failed")));
}

TEST_F(AppServicesTest, ATesterLoginSendsTheAppInfo) {
  backend::LoginSettings settings;
  settings.isTest = true;
  QEVCore* c = MakeClient();
  // The ad info is set before the login, because the login answer with its tester flag is what
  // triggers the report.
  c->SetMAXInfo(MAXInfo("sdk-key", "12.1", {}));
  standIn.core().SetLoginSettings(settings);
  ASSERT_TRUE(LogIn(c));
  ASSERT_TRUE(Received(AppService::kTesterPath));
  Settle();
  const auto reports = standIn.apps().TesterReports();
  // Exactly one report for one login. Settling beforehand gives a second one time to arrive.
  ASSERT_EQ(reports.size(), 1u);
  const Json& body = reports[0].body;
  EXPECT_EQ(body["packageName"], "com.oneline.puzzle");
  EXPECT_EQ(body["keyhash"], "");
  // Info blocks that were never set are sent as null members, while the one set above is an
  // object.
  EXPECT_TRUE(body["ironSourceInfo"].is_null());
  EXPECT_TRUE(body["adjustInfo"].is_null());
  EXPECT_TRUE(body["maxInfo"].is_object());
  EXPECT_EQ(c->appInfo.packageName, "com.oneline.puzzle");
}

class GiftCodeTest : public ServicesTest {
 protected:
  // Holds what one redemption reported. Both members stay empty until a callback fires, and done
  // accepts either one.
  struct Outcome {
    std::optional<std::string> gift;
    std::optional<std::string> error;
    bool done() const { return gift || error; }
  };
  // Turns the callback interface into a plain call by stepping the engine until an answer is
  // there. EXPECT is used because the ASSERT macros work only in functions that return void.
  Outcome Redeem(const std::string& code) {
    Outcome outcome;
    ValidatorGiftCode::RedeemGiftCode(
        code, [&](const std::string& gift) { outcome.gift = gift; }, [&](const std::string& error) { outcome.error = error; });
    EXPECT_TRUE(StepUntil([&] { return outcome.done(); })) << code;
    return outcome;
  }
};

TEST_F(GiftCodeTest, CodesAreRedeemedWithinTheirQuota) {
  // The quotas give each refusal its own path: "WELCOME" can be redeemed once in total, "a/b c"
  // five times.
  standIn.apps().SeedGiftCodes({{.code = "WELCOME", .gift = "gems:100", .quota = 1}, {.code = "a/b c", .gift = "coins:5", .quota = 5}});
  QEVCore* c = LoggedIn();
  EXPECT_EQ(Redeem("WELCOME").gift, "gems:100");
  // The same user asking again is told the code was used, even though its quota is also exhausted.
  EXPECT_EQ(Redeem("WELCOME").error, "This giftcode was already used");
  EXPECT_EQ(Redeem("a/b c").gift, "coins:5");
  EXPECT_EQ(Redeem("NOPE").error, "This giftcode does not exist");
  const auto requests = standIn.server().Requests();
  const auto slash = std::find_if(requests.begin(), requests.end(),
                                  [](const auto& r) { return r.call.target.find("a%2Fb%20c") != std::string::npos; });
  // Left unescaped, the slash would split the code into two path segments and address another
  // endpoint.
  ASSERT_NE(slash, requests.end()) << "the code travels as one path segment";
  EXPECT_EQ(slash->call.target, "/api/giftcode/sdk/check/a%2Fb%20c");

  // Another user finds the code used up.
  c->Init("another-device");
  // IsLoggedIn alone could still be true from the first login, so the backend's count of logins is
  // awaited as well.
  ASSERT_TRUE(StepUntil([&] { return standIn.core().Logins().size() == 2 && c->IsLoggedIn(); }));
  EXPECT_EQ(Redeem("WELCOME").error, "This giftcode out of quota");
  EXPECT_EQ(Redeem("a/b c").gift, "coins:5");
  const auto redemptions = standIn.apps().Redemptions();
  // Refused attempts are recorded too: four by the first user and two by the second. Index 2 is
  // therefore the first "a/b c" and index 5 the last call.
  ASSERT_EQ(redemptions.size(), 6u);
  EXPECT_EQ(redemptions[2].code, "a/b c");
  EXPECT_EQ(redemptions[5].userId, "user-another-device");
}

// The code is rejected before any request is made. The callback and the error log carry different
// texts, so both are checked.
TEST_F(GiftCodeTest, ABlankCodeSendsNothing) {
  LoggedIn();
  engine::LogCapture log;
  const size_t before = standIn.server().Requests().size();
  EXPECT_EQ(Redeem("   ").error, "giftCode is blank!!");
  EXPECT_EQ(log.Count("giftCode is null or empty!!"), 1u);
  StepFor(0.2f);
  EXPECT_EQ(standIn.server().Requests().size(), before);
}

TEST_F(GiftCodeTest, AnswersAreReadAsTheBackendWritesThem) {
  LoggedIn();
  // Code 1 refuses, with a default text if no message comes along. A missing code member reads as
  // 0, so the gift counts as granted, with an empty text when it is missing too. A null result or
  // an unreadable body is a server error, and a failed request passes on its own message.
  struct Case {
    const char* what;
    Script script;
    std::optional<std::string> gift;
    std::optional<std::string> error;
  } cases[] = {
      {"refused", Script{.status = 200, .body = R"({"code": 1, "result": {"message": "M"}})"}, std::nullopt, "M"},
      {"refused without result", Script{.status = 200, .body = R"({"code": 1})"}, std::nullopt, "This giftcode out of quota"},
      {"granted", Script{.status = 200, .body = R"({"code": 0, "result": {"gift": "G"}})"}, "G", std::nullopt},
      {"no code member", Script{.status = 200, .body = R"({"result": {}})"}, "", std::nullopt},
      {"null result", Script{.status = 200, .body = R"({"code": 0, "result": null})"}, std::nullopt, "Server error!"},
      {"empty body", Script{.status = 200, .body = ""}, std::nullopt, "Server error!"},
      {"not JSON", Script{.status = 200, .body = "<html>"}, std::nullopt, "Server error!"},
      {"failed request", Script{.status = 500, .body = R"({"Message": "down"})"}, std::nullopt, "down"},
  };
  for (const Case& test : cases) {
    standIn.server().ClearScripts();
    standIn.server().AddScript("/api/giftcode/sdk/check/CODE", test.script);
    const Outcome outcome = Redeem("CODE");
    // Comparing both members also proves that the other callback stayed silent.
    EXPECT_EQ(outcome.gift, test.gift) << test.what;
    EXPECT_EQ(outcome.error, test.error) << test.what;
  }
}

TEST_F(GiftCodeTest, AThrowingSuccessHandlerIsAServerError) {
  standIn.apps().SeedGiftCodes({{.code = "X", .gift = "g", .quota = 1}});
  LoggedIn();
  std::optional<std::string> error;
  ValidatorGiftCode::RedeemGiftCode(
      "X", [](const std::string&) { throw std::runtime_error("handler failed"); },
      [&](const std::string& text) { error = text; });
  ASSERT_TRUE(StepUntil([&] { return error.has_value(); }));
  // The handler's own message is replaced by the general text here, unlike in the update check,
  // which passes it on.
  EXPECT_EQ(*error, "Server error!");
}

}  // namespace
}  // namespace qev::testing
