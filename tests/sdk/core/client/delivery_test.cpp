// Delivery under failures: outages, refusals, redirects, offline starts, time-outs and shutdown.
// Time runs on the manual clock; waits on the network are bounded and generous.

#include <chrono>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "backend/session_service.h"
#include "sdk/messagepack/message_pack_serializer.h"
#include "tests/sdk/core/client/client_fixture.h"
#include "tests/sdk/wire_bytes.h"

namespace qev::testing {
namespace {

using backend::CoreService;
using backend::Script;

class DeliveryTest : public ClientTest {
 protected:
  size_t Posts() { return standIn.server().RequestCount(CoreService::kEventBatchPath); }
  bool Delivered(size_t count, double wallSeconds = 20) {
    return StepUntil(
        [&] {
          client->SendEventQueue();
          client->WaitForBackgroundSends();
          return DeliveredEvents() >= count;
        },
        wallSeconds);
  }
  // Logs `count` events, one every `every` seconds of manual time.
  void LogSpread(int first, int count, float every) {
    for (int i = first; i < first + count; ++i) {
      client->AddLogRequestToQueue(Event("e", i));
      StepFor(every, every);
    }
  }
};

TEST_F(DeliveryTest, AnOutageCostsAFewPostsPerQueueAndEveryEventArrivesAfterIt) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.status = 500});
  // Ten seconds of outage while 2,000 events are logged.
  for (int second = 0; second < 10; ++second) {
    for (int i = 0; i < 200; ++i) c->AddLogRequestToQueue(Event("e", second * 200 + i));
    StepFor(1.0f);
    c->WaitForBackgroundSends();
  }
  const size_t duringOutage = Posts();
  // Without a back-off every enqueue re-posted the backlog: thousands. With it: the first round,
  // then one probe after 1, 2 and 4 s.
  EXPECT_GE(duringOutage, 1u);
  EXPECT_LE(duringOutage, 60u) << "posts during a 10 s outage";
  EXPECT_EQ(DeliveredEvents(), 0u);

  standIn.server().ClearScripts();
  // The next trigger after the back-off sends everything.
  StepFor(SendBackOff::kMaxSeconds * (1 + SendBackOff::kJitter), 0.25f);
  ASSERT_TRUE(Delivered(2000, 60));
  std::map<std::string, int> seen;
  for (const auto& event : standIn.core().Events()) ++seen[event.Find("n").value_or("?")];
  for (int n = 0; n < 2000; ++n) EXPECT_EQ(seen[std::to_string(n)], 1) << "event " << n;
}

TEST_F(DeliveryTest, BackOffDoublesToAMinuteWithJitterAndASuccessEndsIt) {
  SendBackOff backOff;
  double now = 100;
  EXPECT_FALSE(backOff.Waiting(now));
  for (int failure = 1; failure <= 9; ++failure) {
    SCOPED_TRACE(failure);
    EXPECT_TRUE(backOff.MarkFailed());
    EXPECT_TRUE(backOff.Holding());
    EXPECT_TRUE(backOff.Waiting(now)) << "held until the main thread has timed it";
    backOff.ApplyFailure(now);
    const double wait = backOff.until() - now;
    const double base = std::min(60.0, std::ldexp(1.0, failure - 1));
    EXPECT_GE(wait, base * (1 - SendBackOff::kJitter) - 1e-9);
    EXPECT_LE(wait, std::min(60.0, base * (1 + SendBackOff::kJitter)) + 1e-9);
    // A failure of the same round does not lengthen the wait.
    EXPECT_TRUE(backOff.MarkFailed());
    backOff.ApplyFailure(now + wait / 2);
    EXPECT_EQ(backOff.failures(), failure);
    EXPECT_TRUE(backOff.Waiting(now + wait * 0.99));
    now += wait;
    EXPECT_FALSE(backOff.Waiting(now));
    EXPECT_FALSE(backOff.Holding());
  }
  EXPECT_TRUE(backOff.MarkSucceeded());
  backOff.ApplySuccess();
  EXPECT_EQ(backOff.failures(), 0);
  EXPECT_FALSE(backOff.MarkSucceeded());
}

TEST_F(DeliveryTest, RefusedTokenHoldsTheSendersUntilTheReloginThenSendsOnce) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  // The re-login waits a moment, so that the storm would happen before it.
  standIn.server().AddScript(CoreService::kLoginPath, Script{.delay = std::chrono::milliseconds(500), .times = 1});
  standIn.core().RevokeTokens();
  const size_t before = Posts();
  for (int i = 0; i < 300; ++i) {
    c->AddLogRequestToQueue(Event("e", i));
    if (i % 10 == 9) {
      engine::Engine::Step(1.0f / 60.0f);
      c->WaitForBackgroundSends();
    }
  }
  ASSERT_TRUE(Delivered(300));
  size_t refused = 0;
  for (const auto& request : standIn.server().Requests(CoreService::kEventBatchPath)) refused += request.status == 401 ? 1 : 0;
  // At most the batches already in flight when the first refusal came back; then the senders held.
  EXPECT_LE(refused, 32u);
  EXPECT_LE(Posts() - before, 30u + refused);
  EXPECT_EQ(Logins(), 2u);
}

TEST_F(DeliveryTest, RedirectedBatchIsNotDeliveredAndStaysQueued) {
  struct Case {
    const char* what;
    int status;
    bool web;
  };
  for (const Case& test : {Case{"302 background", 302, false}, Case{"307 background", 307, false}, Case{"302 web build", 302, true}}) {
    SCOPED_TRACE(test.what);
    engine::Application::SetPlatform(test.web ? engine::RuntimePlatform::WebGLPlayer : engine::RuntimePlatform::LinuxPlayer);
    standIn.server().ClearScripts();
    standIn.server().ClearRequests();
    QEVCore* c = MakeClient();
    ASSERT_TRUE(LogIn(c));
    // A redirect to a path that would answer 200 to anything.
    standIn.server().Route("GET", "/elsewhere", [](const backend::Call&) { return backend::Reply::Text("ok"); });
    standIn.server().Route("POST", "/elsewhere", [](const backend::Call&) { return backend::Reply::Text("ok"); });
    standIn.server().AddScript(CoreService::kEventBatchPath,
                               Script{.status = test.status, .headers = {{"Location", standIn.BaseUrl() + "/elsewhere"}}});
    for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
    EventQueue& queue = test.web ? c->requestQueueMainThread : c->requestQueue;
    ASSERT_TRUE(StepUntil([&] {
      c->WaitForBackgroundSends();
      return Posts() >= 1 && queue.Count() == 10;
    }));
    StepFor(0.3f);
    EXPECT_EQ(standIn.server().RequestCount("/elsewhere"), 0u) << "not followed";
    EXPECT_EQ(DeliveredEvents(), 0u);
    EXPECT_EQ(queue.Count(), 10u);
    engine::Engine::Reset();
  }
}

TEST_F(DeliveryTest, ZeroOrNegativeTimeOutMeansTheDefault) {
  QEVCore* c = MakeClient();
  for (const auto& [value, effective] : {std::pair{0, 10}, std::pair{-5, 10}, std::pair{3, 3}}) {
    c->requestTimeOut = value;
    EXPECT_EQ(c->EffectiveTimeOut(), effective) << value;
  }
  // With 0, a send that never gets an answer is still cut at the default and its batch goes back.
  c->requestTimeOut = 0;
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.delay = std::chrono::seconds(40)});
  for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
  EXPECT_TRUE(StepUntil([&] { return c->requestQueue.Count() == 10 && c->sendBackOff(c->requestQueue).Holding(); }, 30));
}

// A destroy cuts the sends in flight at once; a quit first gives them its bounded wait.
TEST_F(DeliveryTest, DestroyOrQuitWithAStalledSendReturnsWithinItsBound) {
  struct Case {
    const char* what;
    std::function<void(QEVCore*)> end;
    std::chrono::milliseconds bound;
  };
  const Case cases[] = {
      {"destroy", [](QEVCore* c) { engine::Object::DestroyImmediate(c->gameObject()); }, std::chrono::seconds(1)},
      {"quit", [](QEVCore*) { engine::Engine::Quit(); }, QEVClient::kQuitSendWait + std::chrono::seconds(1)}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    QEVCore* c = MakeClient();
    c->requestTimeOut = 30;
    ASSERT_TRUE(LogIn(c));
    // The batch endpoint takes the posts and answers none of them until released (bounded).
    struct Stall {
      std::mutex mutex;
      std::condition_variable changed;
      int arrived = 0;
      bool released = false;
    };
    auto stall = std::make_shared<Stall>();
    standIn.server().Route("POST", CoreService::kEventBatchPath, [stall](const backend::Call&) {
      std::unique_lock lock(stall->mutex);
      ++stall->arrived;
      stall->changed.notify_all();
      stall->changed.wait_for(lock, std::chrono::seconds(30), [&] { return stall->released; });
      return backend::Reply::Text("{}");
    });
    for (int i = 0; i < 30; ++i) c->AddLogRequestToQueue(Event("e", i));
    ASSERT_TRUE(StepUntil([&] {
      std::lock_guard lock(stall->mutex);
      return stall->arrived > 0;
    })) << "a send is in flight";
    const auto start = std::chrono::steady_clock::now();
    test.end(c);
    const auto took = std::chrono::steady_clock::now() - start;
    {
      std::lock_guard lock(stall->mutex);
      stall->released = true;
    }
    stall->changed.notify_all();
    EXPECT_LT(took, test.bound);
    EXPECT_EQ(QEVClient::GetInstance(), nullptr);
    engine::Engine::Reset();
  }
}

// No frame follows a quit: the session report and the events below a batch's size leave from the
// senders before it returns, and a backend that never answers holds it no longer than its bound.
TEST_F(DeliveryTest, QuitSendsTheSessionReportAndTheQueuedEventsWithinItsBound) {
  for (bool answers : {true, false}) {
    SCOPED_TRACE(answers ? "backend answers" : "backend never answers");
    standIn.server().ClearRequests();
    QEVCore* c = MakeClient();
    c->requestTimeOut = 30;
    ASSERT_TRUE(LogIn(c));
    StepFor(3);
    auto released = std::make_shared<std::atomic<bool>>(false);
    if (!answers) {
      auto never = [released](const backend::Call&) {
        for (int i = 0; i < 3000 && !*released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return backend::Reply::Text("{}");
      };
      standIn.server().Route("GET", backend::SessionService::kSessionTimePath, never);
      standIn.server().Route("POST", CoreService::kEventBatchPath, never);
    }
    for (int i = 0; i < 7; ++i) c->AddLogRequestToQueue(Event("e", i));
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Quit();
    const auto took = std::chrono::steady_clock::now() - start;
    *released = true;
    EXPECT_LT(took, QEVClient::kQuitSendWait + std::chrono::seconds(1));
    // Recorded once answered: the stalled one too, now that it is let go.
    ASSERT_TRUE(standIn.server().WaitForRequests(backend::SessionService::kSessionTimePath, 1, std::chrono::seconds(10)));
    const auto reports = standIn.server().Requests(backend::SessionService::kSessionTimePath);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].call.Header("Authorization"), "");
    if (answers) {
      ASSERT_TRUE(standIn.server().WaitForRequests(CoreService::kEventBatchPath, 1, std::chrono::seconds(10)));
      EXPECT_EQ(DeliveredEvents(), 7u);
      EXPECT_EQ(Posts(), 1u) << "the seven as one batch";
    }
    engine::Engine::Reset();
  }
}

TEST_F(DeliveryTest, LoggingAfterDestroyDoesNothing) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.status = 500});
  c->OnDestroy();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 100; ++i) {
    c->AddLogRequestToQueue(Event("e", i));
    c->AddLogRequestNowToQueue(Event("now", i));
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(c->requestQueue.IsEmpty());
  EXPECT_TRUE(c->requestQueueSendNowBackgroundThread.IsEmpty());
  EXPECT_EQ(Posts(), 0u);
}

TEST_F(DeliveryTest, PauseDrainSendsBatchesStillWaitingForASender) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  // Every sender busy on a slow answer: the rest of the burst waits in the queue.
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.delay = std::chrono::milliseconds(300), .times = 8});
  for (int i = 0; i < 400; ++i) c->AddLogRequestToQueue(Event("e", i));
  engine::Engine::Pause(true);
  ASSERT_TRUE(StepUntil([&] {
    c->WaitForBackgroundSends();
    return DeliveredEvents() == 400;
  }));
  EXPECT_TRUE(c->requestQueue.IsEmpty());
}

TEST(EventQueueWire, PackedBatchBodyIsWhatTheResolverWrites) {
  QEVCore::Initialize();
  std::vector<EventItem> events;
  events.push_back(Event("short", 1));
  EventItem wide(std::string(40, 'n'));
  wide.AddParameter(Parameter(std::string(300, 'k'), std::string(70'000, 'v')));
  for (int i = 0; i < 20; ++i) wide.AddParameter(Parameter("p" + std::to_string(i), i));
  events.push_back(wide);
  events.push_back(EventItem("none", std::nullopt));
  events.push_back(EventItem("empty"));
  PackedEvents packed;
  for (const EventItem& item : events) packed.Add(item);
  RequestInfo info("http://127.0.0.1/", "POST");
  QEVRequestResolver().Resolve(info, events);
  EXPECT_EQ(packed.Body(), info.bodyRaw);
  EXPECT_EQ(packed.Unpack(), events);
  EXPECT_FALSE(EventQueue::Unpack("\xc1"));
}

// Short texts are copied in pieces by their length: every length up to past the largest piece, in
// the event packed at enqueue and in the typed logs' writer.
TEST(EventQueueWire, TextsOfEveryShortLengthKeepTheirBytes) {
  for (std::size_t length = 0; length <= 80; ++length) {
    const std::string name = test::Varied(length);
    const Parameter parameter(test::Varied(length + 1), test::Varied(length + 2));
    test::Bytes expected = test::ArrayHeader(2);
    test::Append(expected, test::Str(name));
    test::Append(expected, test::ArrayHeader(1));
    test::Append(expected, test::ArrayHeader(2));
    test::Append(expected, test::Str(parameter.name));
    test::Append(expected, test::Str(parameter.value));
    const std::string packed = EventQueue::Pack(EventItem(name, std::vector<Parameter>{parameter}));
    EXPECT_EQ(test::ToHex(test::Bytes(packed.begin(), packed.end())), test::ToHex(expected)) << length;
    EventWriter writer(name);
    writer.Add(parameter.name, parameter.value);
    EXPECT_EQ(writer.Packed(), packed) << length;
  }
}

// The typed logs write events straight to the wire form: the bytes must be those of the record.
TEST(EventQueueWire, WriterWritesWhatPackWrites) {
  struct Case {
    const char* label;
    std::string name;
    std::vector<Parameter> parameters;
  };
  std::vector<Case> cases = {
      {"no parameters", "empty", {}},
      {"short texts and numbers", "level_log", {Parameter("n", 7), Parameter("big", std::int64_t{-638400000000000000}), Parameter("v", 2.5)}},
      {"long name, long key, 70,000-byte value", std::string(40, 'n'), {Parameter(std::string(300, 'k'), std::string(70'000, 'v'))}},
      {"more than 15 parameters", "wide", {}},
  };
  for (int i = 0; i < 20; ++i) cases.back().parameters.emplace_back("p" + std::to_string(i), i);
  for (const Case& c : cases) {
    EventWriter writer(c.name);
    for (const Parameter& p : c.parameters) writer.Add(p.name, p.value);
    EXPECT_EQ(writer.Packed(), EventQueue::Pack(EventItem(c.name, c.parameters))) << c.label;
  }
  // Numbers are written as the record's parameters write them.
  EventWriter numbers("n");
  numbers.Add("i", -12).Add("d", 0.1 + 0.2);
  EXPECT_EQ(numbers.Packed(), EventQueue::Pack(EventItem("n", std::vector<Parameter>{Parameter("i", -12), Parameter("d", 0.1 + 0.2)})));
}

}  // namespace
}  // namespace qev::testing
