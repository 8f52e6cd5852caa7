/*
 * Exercises the mail box calls against the in-process backend, from the raw answer to the value or
 * error that reaches the caller. A test seeds mails or scripts the answer of one path, starts a
 * call and steps the engine until a callback has run. Some callbacks may deliver an empty
 * optional, so those tests wait on a separate flag and look at the value afterwards. The last two
 * tests leave the normal path: no client, no login, no network, and a client destroyed while its
 * request is still open.
 */
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/net/web_request.h"
#include "sdk/mails/qev_mail_box.h"
#include "tests/sdk/events/game_services_fixture.h"

namespace qev::testing {
namespace {

using backend::Script;

// The second id holds a slash, a blank and a letter outside ASCII, so that it only survives a URL
// path when escaped. "t1" is no mail of the user until its trigger point is activated, so the box
// starts with three mails.
constexpr const char* kSeed = R"({
  "mails": [
    {"id": "m1", "title": "Hello", "body": "Welcome", "type": 1, "createdAt": 1700000000},
    {"id": "gift/2 é", "title": "Gift", "type": 2, "reward": "coin:50"},
    {"id": "ask", "title": "Your name?", "type": 4}
  ],
  "triggers": {"level 10": [{"id": "t1", "title": "Level ten", "type": 3, "link": "https://example.org"}]}
})";

class MailBoxTest : public GameServicesTest {};

TEST_F(MailBoxTest, CountReadsTheBodyAsANumberAndAnythingElseAsZero) {
  LoggedIn();
  struct Case {
    std::string body;
    std::int64_t count;
  } const cases[] = {{"12", 12}, {" -3 ", -3}, {"", 0}, {"twelve", 0}, {"99999999999", 99999999999}};
  // Blanks around the number are allowed, text that is no number gives 0, and the last value does
  // not fit in 32 bits, so the count has to stay 64 bits wide all the way.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.body);
    standIn.server().ClearScripts();
    standIn.server().AddScript("/api/mail/count/all", Script{.status = 200, .body = test.body});
    std::optional<std::int64_t> count;
    Outcome outcome;
    QEVMailBox::GetMailCount([&](std::int64_t n) { count = n; }, Fail(outcome));
    // Waiting for either callback lets a wrong error end the round at once instead of running into
    // the time limit.
    ASSERT_TRUE(StepUntil([&] { return count || outcome.done(); }));
    EXPECT_EQ(count, test.count);
    EXPECT_TRUE(outcome.errors.empty());
  }
  EXPECT_TRUE(apiErrors.empty());
}

// The body is read as a number here, so " 1\n" and "+1" are accepted, while ranking claims insist
// on the exact text. "11" is refused, which shows that a leading 1 is not enough.
TEST_F(MailBoxTest, AcknowledgementIsTheNumberOneAndARefusalSkipsTheApiErrorEvent) {
  LoggedIn();
  struct Case {
    std::string body;
    bool accepted;
  } const cases[] = {{"1", true}, {" 1\n", true}, {"+1", true}, {"0", false}, {"true", false}, {"", false}, {"11", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.body);
    standIn.server().ClearScripts();
    standIn.server().AddScript("/api/mail/read/m1", Script{.status = 200, .body = test.body});
    Outcome outcome;
    QEVMailBox::ReadMail("m1", Succeed(outcome), Fail(outcome));
    ASSERT_TRUE(Finish(outcome));
    if (test.accepted) {
      EXPECT_EQ(outcome.successes, 1);
      EXPECT_TRUE(outcome.errors.empty());
    } else {
      EXPECT_EQ(outcome.successes, 0);
      // The exchange itself worked, so the refusal carries the HTTP status 200 and no text.
      EXPECT_EQ(outcome.errors, (std::vector<std::pair<std::int64_t, std::string>>{{200, ""}}));
    }
  }
  EXPECT_TRUE(apiErrors.empty());
}

TEST_F(MailBoxTest, ListsTheSeededMailsInOrderAndAnEmptyBodyAsNoMails) {
  Seed(kSeed);
  LoggedIn();
  std::optional<std::vector<MailBoxItem>> mails;
  // The list may arrive as an empty optional, which looks the same as no call at all. The flag
  // tells the two apart.
  bool called = false;
  QEVMailBox::GetMails([&](const auto& list) { mails = list, called = true; }, "vi", nullptr);
  ASSERT_TRUE(StepUntil([&] { return called; }));
  ASSERT_TRUE(mails);
  ASSERT_EQ(mails->size(), 3u);
  EXPECT_EQ((*mails)[0].id, "m1");
  EXPECT_EQ((*mails)[0].createdAt, 1700000000);
  EXPECT_EQ((*mails)[1].type, MailContentType::Reward);
  EXPECT_EQ((*mails)[1].reward, "coin:50");
  EXPECT_EQ((*mails)[2].type, MailContentType::Input);
  EXPECT_EQ(Targets("/api/mail/all"), std::vector<std::string>{"/api/mail/all?lang=vi"});

  // The script takes the place of the seeded answer for this path. An empty body must give a list
  // with no mails, not a missing list.
  standIn.server().AddScript("/api/mail/all", Script{.status = 200, .body = ""});
  called = false;
  QEVMailBox::GetMails([&](const auto& list) { mails = list, called = true; }, "en", nullptr);
  ASSERT_TRUE(StepUntil([&] { return called; }));
  ASSERT_TRUE(mails);
  EXPECT_TRUE(mails->empty());

  // An answer that is no mail list reaches the caller as no list, not as an error.
  standIn.server().ClearScripts();
  standIn.server().AddScript("/api/mail/all", Script{.status = 200, .body = R"({"id":"m1"})"});
  // The flag is still true from the call before; without clearing it the wait would end at once
  // and the old list would be checked.
  called = false;
  Outcome outcome;
  QEVMailBox::GetMails([&](const auto& list) { mails = list, called = true; }, "en", Fail(outcome));
  ASSERT_TRUE(StepUntil([&] { return called; }));
  EXPECT_FALSE(mails);
  EXPECT_TRUE(outcome.errors.empty());
}

// The seeded mails have the types 1, 2 and 4, one each for Normal, Reward and Input, so the total
// is 3. The mail behind the trigger point is not counted.
TEST_F(MailBoxTest, NumbersPerKindKeepZeroForAMissingKind) {
  Seed(kSeed);
  LoggedIn();
  std::optional<QEVMailBox::MailNumnberInfo> info;
  bool called = false;
  QEVMailBox::GetMailNumber([&](const auto& n) { info = n, called = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return called; }));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Normal, 1);
  EXPECT_EQ(info->Reward, 1);
  EXPECT_EQ(info->Input, 1);
  EXPECT_EQ(info->Total, 3);

  standIn.server().AddScript("/api/mail/mailnumber", Script{.status = 200, .body = R"({"Normal":2,"Reward":1,"Total":3})"});
  called = false;
  QEVMailBox::GetMailNumber([&](const auto& n) { info = n, called = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return called; }));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Normal, 2);
  // The first answer had left 1 in this field, so the 0 also shows that the object is replaced as
  // a whole and not merged.
  EXPECT_EQ(info->Input, 0);
  EXPECT_EQ(info->Total, 3);

  // An unreadable answer is no object; a callback that throws stays here.
  standIn.server().ClearScripts();
  standIn.server().AddScript("/api/mail/mailnumber", Script{.status = 200, .body = "{nope"});
  called = false;
  Outcome outcome;
  QEVMailBox::GetMailNumber(
      [&](const auto& n) {
        // Value and flag are set before the throw, otherwise the wait below could not end.
        info = n, called = true;
        throw std::runtime_error("caller failed");
      },
      Fail(outcome));
  ASSERT_TRUE(StepUntil([&] { return called; }));
  // Stepping on gives time for an error callback that the exception might have set off.
  StepFor(0.05f);
  EXPECT_FALSE(info);
  EXPECT_TRUE(outcome.errors.empty());
}

TEST_F(MailBoxTest, ReadingAndInputsReachTheBackendEscapedAndChangeTheMails) {
  Seed(kSeed);
  LoggedIn();
  Outcome read;
  QEVMailBox::ReadMail("gift/2 é", Succeed(read), Fail(read));
  ASSERT_TRUE(Finish(read));
  EXPECT_EQ(read.successes, 1);
  // The slash becomes %2F so that the id stays one path segment, and é becomes the two bytes of
  // its UTF-8 form, C3 and A9.
  EXPECT_EQ(Targets("/api/mail/read/"), std::vector<std::string>{"/api/mail/read/gift%2F2%20%C3%A9"});

  Outcome input;
  // The value is sent in the query, where a bare &, = or # would cut it or change its meaning.
  QEVMailBox::SubmitInput("ask", "Ann & Bob=#1?", Succeed(input), Fail(input));
  ASSERT_TRUE(Finish(input));
  EXPECT_EQ(input.successes, 1);
  EXPECT_EQ(Targets("/api/mail/processInput/"),
            std::vector<std::string>{"/api/mail/processInput/ask?inputValue=Ann%20%26%20Bob%3D%231%3F"});

  // The same input mail again: the backend refuses it.
  Outcome again;
  QEVMailBox::SubmitInput("ask", "other", Succeed(again), Fail(again));
  ASSERT_TRUE(Finish(again));
  EXPECT_EQ(again.errors, (std::vector<std::pair<std::int64_t, std::string>>{{200, ""}}));

  // Three actions are recorded, although the last one was refused: the read, the accepted input
  // and the repeated input.
  const auto actions = standIn.game().MailActions();
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].kind, "read");
  EXPECT_EQ(actions[0].mailId, "gift/2 é");
  EXPECT_EQ(actions[1].kind, "input");
  EXPECT_EQ(actions[1].value, "Ann & Bob=#1?");
  EXPECT_EQ(actions[0].userId, Self());
  const auto mails = standIn.game().Mails(Self());
  EXPECT_TRUE(mails[1]["read"].get<bool>());
  EXPECT_TRUE(mails[2]["used"].get<bool>());
  // The first input stands; the refused "other" has not replaced it.
  EXPECT_EQ(mails[2]["metaData"], "Ann & Bob=#1?");
  EXPECT_TRUE(apiErrors.empty());
}

TEST_F(MailBoxTest, ATriggerPointDeliversItsMailsOnce) {
  Seed(kSeed);
  LoggedIn();
  // Both activations report success, yet the mail is delivered once: 3 seeded mails and 1 from the
  // trigger point give the count of 4 below, not 5.
  for (int i = 0; i < 2; ++i) {
    Outcome outcome;
    QEVMailBox::ActivatedTriggerPoint("level 10", Succeed(outcome), Fail(outcome));
    ASSERT_TRUE(Finish(outcome));
    EXPECT_EQ(outcome.successes, 1);
  }
  EXPECT_EQ(Targets("/api/mail/activated/").at(0), "/api/mail/activated/level%2010");
  std::optional<std::int64_t> count;
  QEVMailBox::GetMailCount([&](std::int64_t n) { count = n; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return count.has_value(); }));
  EXPECT_EQ(count, 4);

  Outcome unknown;
  QEVMailBox::ActivatedTriggerPoint("nowhere", Succeed(unknown), Fail(unknown));
  ASSERT_TRUE(Finish(unknown));
  EXPECT_EQ(unknown.errors.size(), 1u);
}

TEST_F(MailBoxTest, NoClientOfflineAndLoggedOut) {
  // No client: no request and no callback.
  Outcome none;
  QEVMailBox::ReadMail("m1", Succeed(none), Fail(none));
  QEVMailBox::GetMailCount([&](std::int64_t) { ++none.successes; }, Fail(none));
  StepFor(0.2f);
  EXPECT_FALSE(none.done());
  EXPECT_TRUE(standIn.server().Requests().empty());

  // A client now exists but has not logged in. This time the call does answer, with the error 403.
  MakeClient();
  Outcome notLogged;
  QEVMailBox::ReadMail("m1", Succeed(notLogged), Fail(notLogged));
  ASSERT_TRUE(Finish(notLogged));
  EXPECT_EQ(notLogged.errors.at(0).first, 403);

  ASSERT_TRUE(LogIn(client));
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  Outcome offline;
  QEVMailBox::GetMails([&](const auto&) { ++offline.successes; }, "en", Fail(offline));
  ASSERT_TRUE(Finish(offline));
  // The reachability belongs to the application and not to the client, so it is put back for
  // whatever runs next.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(offline.errors, (std::vector<std::pair<std::int64_t, std::string>>{{504, "Network is not available"}}));
  EXPECT_EQ(standIn.server().RequestCount("/api/mail/all"), 0u);
  // Both failures are also added to apiErrors, in the order they happened. The calls without a
  // client added nothing.
  EXPECT_EQ(apiErrors, (std::vector<std::int64_t>{403, 504}));
}

TEST_F(MailBoxTest, AnAnswerArrivingAfterTheClientIsGoneIsDropped) {
  // The backend holds the answer until the client is gone. The hold outlives the test if it fails.
  struct Hold {
    std::mutex mutex;
    std::condition_variable changed;
    // The backend sets this flag and the test sets the next one. They run on different threads, so
    // both flags are touched only under the mutex.
    bool arrived = false;
    bool released = false;
    void Release() {
      {
        std::lock_guard lock(mutex);
        released = true;
      }
      changed.notify_all();
    }
  };
  // The route keeps its own copy of the pointer, so the handler can still use the mutex after the
  // test has returned early.
  auto hold = std::make_shared<Hold>();
  standIn.server().Route("GET", "/api/mail/read/held", [hold](const backend::Call&) {
    std::unique_lock lock(hold->mutex);
    hold->arrived = true;
    // Waiting frees the mutex, which lets the test read the arrival flag meanwhile. The limit of
    // 10 s keeps a failed test from blocking the handler for good.
    hold->changed.wait_for(lock, std::chrono::seconds(10), [&] { return hold->released; });
    return backend::Reply::Text("1");
  });
  auto hasArrived = [hold] {
    std::lock_guard lock(hold->mutex);
    return hold->arrived;
  };
  LoggedIn();
  Outcome outcome;
  QEVMailBox::ReadMail("held", Succeed(outcome), Fail(outcome));
  // The client may only be destroyed once the request is at the backend; before that there would
  // be no open exchange to test.
  ASSERT_TRUE(StepUntil(hasArrived));
  engine::Object::Destroy(client->gameObject());
  client = nullptr;
  // This frame runs while the answer is still held back, so the client is gone before any answer
  // can come.
  engine::Engine::Step(1.0f / 60.0f);
  hold->Release();
  ASSERT_TRUE(standIn.server().WaitForRequests("/api/mail/read/held", 1, std::chrono::seconds(10)));
  // The exchange ends (aborted with its client, or answered) and nothing is called.
  ASSERT_TRUE(StepUntil([] { return engine::WebRequest::runningCount() == 0; }));
  StepFor(0.2f);
  EXPECT_FALSE(outcome.done());
  EXPECT_TRUE(apiErrors.empty());
}

}  // namespace
}  // namespace qev::testing
