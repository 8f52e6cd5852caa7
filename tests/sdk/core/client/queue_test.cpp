#include <algorithm>
#include <deque>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {
namespace {

using backend::CoreService;
using backend::LoginSettings;
using backend::Script;

class QueueTest : public ClientTest {
 protected:
  // Gives one list of "n" values per recorded batch, as text, with "?" for an event that lacks the
  // parameter. Batches answered by a scripted failure do not show up here, which the failed-batch
  // test relies on when it expects two.
  std::vector<std::vector<std::string>> BatchNumbers() {
    std::vector<std::vector<std::string>> out;
    for (const auto& batch : standIn.core().Batches()) {
      std::vector<std::string> numbers;
      for (const auto& event : batch.events) numbers.push_back(event.Find("n").value_or("?"));
      out.push_back(numbers);
    }
    return out;
  }
  // Waits for the background senders on each step, so a send already under way is finished before
  // the count is read. It is satisfied by more than count events, so it cannot show that too many
  // left.
  bool Delivered(size_t count) {
    return StepUntil([&] {
      client->WaitForBackgroundSends();
      return DeliveredEvents() >= count;
    });
  }
  // Steps first, so that work due on the main thread can start its sends, and only then waits for
  // those sends to end.
  void Settle() {
    StepFor(0.1f);
    client->WaitForBackgroundSends();
  }
};

// With batches of ten, 25 events make two full batches and leave five queued.
TEST_F(QueueTest, FullBatchesLeaveTheMomentTheyAreFull) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  for (int i = 0; i < 25; ++i) {
    c->AddLogRequestToQueue(Event("level_log", i));
    // Event 9 is the tenth and event 19 the twentieth. Waiting at each keeps the two batches from
    // being in flight together, so their order of arrival is fixed for the checks on batches[0]
    // and batches[1].
    if (i == 9 || i == 19) {
      ASSERT_TRUE(Delivered(static_cast<size_t>(i + 1))) << "batch at event " << i;
    }
  }
  Settle();
  EXPECT_EQ(DeliveredEvents(), 20u);
  EXPECT_EQ(c->requestQueue.Count(), 5u);
  const auto batches = BatchNumbers();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].front(), "0");
  EXPECT_EQ(batches[1].back(), "19");
  const auto call = standIn.server().Requests(CoreService::kEventBatchPath).at(0).call;
  EXPECT_EQ(call.Header("Content-Type"), "application/x-msgpack");
  EXPECT_EQ(call.Header("Authorization"), "Bearer " + c->qevToken.Get());
  EXPECT_EQ(call.Header("PackageName"), "com.oneline.puzzle");
}

// Before login both queues only collect. The login answer then releases the 3 send-now events and
// two full batches of ten, 23 in all, and 5 of the 25 batch events stay behind.
TEST_F(QueueTest, EventsBeforeLoginLeaveWithTheLoginAnswer) {
  QEVCore* c = MakeClient();
  for (int i = 0; i < 3; ++i) c->AddLogRequestNowToQueue(Event("now", i));
  for (int i = 0; i < 25; ++i) c->AddLogRequestToQueue(Event("batch", 100 + i));
  StepFor(0.5f);
  EXPECT_EQ(DeliveredEvents(), 0u);
  ASSERT_TRUE(LogIn(c));
  ASSERT_TRUE(Delivered(23));
  Settle();
  const auto batches = standIn.core().Batches();
  ASSERT_EQ(batches.size(), 3u);
  for (const auto& batch : batches) {
    // Arrival order is left open here, so each batch is recognised by the name of its first event.
    EXPECT_EQ(batch.events.size(), batch.events[0].name == "now" ? 3u : 10u) << "the send-now queue whole, full batches";
  }
  EXPECT_EQ(c->requestQueue.Count(), 5u);
}

// Twelve events are more than a full batch, and pausing normally drains both queues, so either
// trigger would produce a request if tracking were on. The events stay queued and are not dropped.
TEST_F(QueueTest, TrackingOffSendsNothingNotEvenAtPause) {
  LoginSettings settings;
  settings.allowTracking = false;
  standIn.core().SetLoginSettings(settings);
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  for (int i = 0; i < 12; ++i) c->AddLogRequestToQueue(Event("e", i));
  c->AddLogRequestNowToQueue(Event("now", 0));
  engine::Engine::Pause(true);
  Settle();
  EXPECT_EQ(standIn.server().RequestCount(CoreService::kEventBatchPath), 0u);
  EXPECT_EQ(c->requestQueue.Count(), 12u);
  EXPECT_EQ(c->requestQueueSendNowBackgroundThread.Count(), 1u);
}

// Regaining the network is not itself the trigger; the next enqueue is. That one call makes 26
// events, sends both full batches and leaves 6.
TEST_F(QueueTest, OfflineEventsLeaveAtTheFirstEnqueueBackOnline) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  for (int i = 0; i < 25; ++i) c->AddLogRequestToQueue(Event("e", i));
  Settle();
  EXPECT_EQ(DeliveredEvents(), 0u);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  c->AddLogRequestToQueue(Event("e", 25));
  ASSERT_TRUE(Delivered(20));
  Settle();
  EXPECT_EQ(DeliveredEvents(), 20u);
  EXPECT_EQ(c->requestQueue.Count(), 6u);
}

// Events 0 to 9 leave and fail while 10 to 14 are logged, so the queue becomes 10..14, 0..9. After
// 15 to 19 are added, the first ten are 10..14, 0..4 and the next ten are 5..9, 15..19.
TEST_F(QueueTest, FailedBatchGoesBackBehindEventsLoggedMeanwhile) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  // The delay keeps the first batch in flight while the next five events are logged. With an
  // instant failure it could return ahead of them and change the order under test.
  standIn.server().AddScript(CoreService::kEventBatchPath,
                             Script{.status = 502, .delay = std::chrono::milliseconds(200), .times = 1});
  for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
  for (int i = 10; i < 15; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(StepUntil([&] {
    c->WaitForBackgroundSends();
    // The count is 5 while the batch is away, so 15 means that the failed ten are back.
    return c->requestQueue.Count() == 15;
  }));
  // The queue waits out its back-off; the next enqueue after it sends.
  StepFor(SendBackOff::kFirstSeconds * (1 + SendBackOff::kJitter) + 0.1f);
  for (int i = 15; i < 20; ++i) c->AddLogRequestToQueue(Event("e", i));
  // After a failure one batch probes alone; the next trigger sends the rest.
  ASSERT_TRUE(StepUntil([&] {
    // The probe's result has to be in before the next trigger, and no further enqueue follows, so
    // the queue is triggered by hand on each step.
    c->WaitForBackgroundSends();
    c->SendEventQueue();
    return DeliveredEvents() >= 20;
  }));
  // Two batches in flight at once may arrive in either order.
  auto batches = BatchNumbers();
  // The last numbers are compared as text, where "19" comes before "4". The batch that was taken
  // second therefore ends up as batches[0].
  std::sort(batches.begin(), batches.end(), [](const auto& a, const auto& b) { return a.back() < b.back(); });
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1], (std::vector<std::string>{"10", "11", "12", "13", "14", "0", "1", "2", "3", "4"}));
  EXPECT_EQ(batches[0], (std::vector<std::string>{"5", "6", "7", "8", "9", "15", "16", "17", "18", "19"}));
}

// The login answer sets the batch size: 120 events at 50 each give two batches and leave 20.
TEST_F(QueueTest, BatchSizeFromTheLogin) {
  LoginSettings settings;
  settings.logBatchSize = 50;
  standIn.core().SetLoginSettings(settings);
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  for (int i = 0; i < 120; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(Delivered(100));
  Settle();
  for (const auto& batch : standIn.core().Batches()) EXPECT_EQ(batch.events.size(), 50u);
  EXPECT_EQ(c->requestQueue.Count(), 20u);
}

// A batch refused for its revoked token returns to the queue, raises the relogin flag and leaves
// again under the new token. Logins counts the first login too, hence 2.
TEST_F(QueueTest, BackgroundUnauthorizedKeepsTheBatchAndLogsInAgain) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  const std::string firstToken = c->qevToken.Get();
  standIn.core().RevokeTokens();
  for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(StepUntil([&] { return c->qevToken.Get() != firstToken && c->IsLoggedIn(); }));
  ASSERT_TRUE(Delivered(10));
  EXPECT_EQ(Logins(), 2u);
  EXPECT_FALSE(c->shouldRelogin());

  // A second refusal within 5 s does not raise the flag again.
  standIn.core().RevokeTokens();
  for (int i = 10; i < 20; ++i) c->AddLogRequestToQueue(Event("e", i));
  // The extra half second leaves room for an unwanted login to start, so the unchanged count means
  // something.
  Settle();
  StepFor(0.5f);
  EXPECT_EQ(Logins(), 2u);
  EXPECT_EQ(c->requestQueue.Count(), 10u);
}

TEST_F(QueueTest, ReloginBacksOffWhileItFails) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  c->Init();  // a second Init: still one watcher
  ASSERT_TRUE(StepUntil([&] { return c->IsLoggedIn(); }));
  // Read after the second Init has finished, so that only relogin attempts are counted.
  const size_t before = Logins();
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 500});
  standIn.core().RevokeTokens();
  for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(StepUntil([&] { return c->shouldRelogin(); }));
  StepFor(3.2f);
  // 0, 0.1, 0.3, 0.7, 1.5, 3.1 s: six attempts at most with doubling, thirty without.
  const size_t attempts = Logins() - before;
  // The waits double from 0.1 s: 0.1 + 0.2 + 0.4 + 0.8 + 1.6 = 3.1 s puts the sixth attempt just
  // inside the 3.2 s window. The lower bound allows for the time the attempts themselves take, the
  // upper one for a single extra attempt.
  EXPECT_GE(attempts, 4u);
  EXPECT_LE(attempts, 7u);
}

// A login answered with 600 ends the relogin instead of backing off.
TEST_F(QueueTest, MaintenanceLowersTheReloginFlag) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(CoreService::kLoginPath, Script{.status = 600});
  standIn.core().RevokeTokens();
  for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(StepUntil([&] { return Logins() == 2; }));
  // With the doubling waits of an ordinary failure, further attempts would fall well inside these
  // two seconds.
  StepFor(2);
  EXPECT_FALSE(c->shouldRelogin());
  EXPECT_EQ(Logins(), 2u);
}

// Pause sends what is left in both queues, the send-now queue first, even when a batch is not
// full.
TEST_F(QueueTest, PauseDrainsSendNowThenBatchInOrder) {
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.status = 500, .times = 1});
  c->AddLogRequestNowToQueue(Event("now", 0));  // fails and waits in the send-now queue
  ASSERT_TRUE(StepUntil([&] {
    c->WaitForBackgroundSends();
    return c->requestQueueSendNowBackgroundThread.Count() == 1;
  }));
  StepFor(SendBackOff::kFirstSeconds * (1 + SendBackOff::kJitter) + 0.1f);  // past the failure's back-off
  // Four events are fewer than a batch, so nothing but the pause can send them.
  for (int i = 1; i <= 4; ++i) c->AddLogRequestToQueue(Event("batch", i));
  engine::Engine::Pause(true);
  // One send-now event and four batch events.
  ASSERT_TRUE(Delivered(5));
  const auto batches = standIn.core().Batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].events.at(0).name, "now");
  EXPECT_EQ(batches[1].events.size(), 4u);
  EXPECT_TRUE(c->requestQueue.IsEmpty());
}

// On this platform sends run without background threads, and a failed send-now event returns to
// the main-thread queue instead of the background one. The peak thread count is checked because it
// would also reveal a thread that had already ended.
TEST_F(QueueTest, WebBuildSendsOnTheMainThreadAndRequeuesThere) {
  engine::Application::SetPlatform(engine::RuntimePlatform::WebGLPlayer);
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  standIn.server().AddScript(CoreService::kEventBatchPath, Script{.status = 502, .times = 1});
  c->AddLogRequestNowToQueue(Event("now", 0));
  ASSERT_TRUE(StepUntil([&] { return c->requestQueueSendNowMainThread.Count() == 1; }));
  EXPECT_EQ(c->backgroundSenders().peakThreadCount(), 0u);
  for (int i = 0; i < 10; ++i) c->AddLogRequestToQueue(Event("e", i));
  ASSERT_TRUE(StepUntil([&] { return DeliveredEvents() == 10; }));
  engine::Engine::Pause(true);
  StepFor(0.3f);
  EXPECT_EQ(c->requestQueueSendNowMainThread.Count(), 1u) << "no drain at pause";
  EXPECT_EQ(c->backgroundSenders().peakThreadCount(), 0u);
  // The header that carries the package name in the first test is empty here.
  EXPECT_EQ(standIn.server().Requests(CoreService::kEventBatchPath).at(0).call.Header("PackageName"), "");
}

// Asking for more than is queued, or for none, takes nothing. From 0..4 the first three are taken,
// 5 is logged, and the three return behind it: 3, 4, 5, 0, 1, 2.
TEST(EventQueue, TakesExactlyNOrNothingAndPutsBackAtTheTail) {
  EventQueue queue;
  for (int i = 0; i < 5; ++i) queue.Enqueue(Event("e", i));
  EXPECT_FALSE(queue.TryTake(6));
  EXPECT_FALSE(queue.TryTake(0));
  auto three = queue.TryTake(3);
  ASSERT_TRUE(three);
  EXPECT_EQ(three->size(), 3u);
  queue.Enqueue(Event("e", 5));
  queue.EnqueueRange(std::move(*three));
  const auto all = queue.TakeAll();
  std::vector<std::string> order;
  for (const auto& item : all) order.push_back((*item.parameters)[0].value);
  EXPECT_EQ(order, (std::vector<std::string>{"3", "4", "5", "0", "1", "2"}));
  EXPECT_TRUE(queue.IsEmpty());
}

// A taken batch of one or of two goes back whole and reads back as it went in.
TEST(EventQueue, SmallBatchesGoBackWhole) {
  EventQueue queue;
  for (int i = 0; i < 4; ++i) queue.Enqueue(Event("e", i));
  auto one = queue.TryTakePacked(1);
  auto two = queue.TryTakePacked(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->Unpack(), std::vector<EventItem>{Event("e", 0)});
  const std::string packed = EventQueue::Pack(Event("e", 0));
  // 0x91 is the MessagePack header of an array with one element, so the body of a batch of one is
  // this byte followed by the packed event.
  std::vector<std::uint8_t> body{0x91};
  body.insert(body.end(), packed.begin(), packed.end());
  EXPECT_EQ(one->Body(), body);
  queue.EnqueuePacked(std::move(*one));
  queue.EnqueuePacked(std::move(*two));
  // Event 3 was never taken, so it leads; the batches follow in the order they were put back.
  EXPECT_EQ(queue.TakeAll(), (std::vector<EventItem>{Event("e", 3), Event("e", 0), Event("e", 1), Event("e", 2)}));
}

// Long runs of logging, taking and putting back, past the points where the queue drops the front
// of its buffer, against a plain list of what must be queued.
TEST(EventQueue, KeepsOrderAndContentAcrossLongRuns) {
  EventQueue queue;
  std::deque<int> model;
  int next = 0;
  auto log = [&](int count) {
    for (int i = 0; i < count; ++i, ++next) {
      // Every 97th event is large, so the bytes and the event count reach their limits apart.
      EventItem item = Event("e", next);
      if (next % 97 == 0) item.AddParameter(Parameter("pad", std::string(3000, 'p')));
      queue.Enqueue(item);
      model.push_back(next);
    }
  };
  auto number = [](const EventItem& item) { return std::stoi((*item.parameters)[0].value); };
  for (int round = 0; round < 60; ++round) {
    // Each round logs 150 to 156 events and takes 4 * 37 = 148, so the queue cannot run short and
    // each take must succeed. In round 0 takes 0 and 3 go back, leaving 150 - 148 + 74 = 76
    // queued.
    log(150 + round % 7);
    for (int take = 0; take < 4; ++take) {
      auto batch = queue.TryTakePacked(37);
      ASSERT_TRUE(batch);
      std::vector<int> taken;
      for (const EventItem& item : batch->Unpack()) taken.push_back(number(item));
      ASSERT_EQ(taken, std::vector<int>(model.begin(), model.begin() + 37)) << "round " << round;
      model.erase(model.begin(), model.begin() + 37);
      // Every third batch fails and goes back to the tail.
      if ((round + take) % 3 == 0) {
        queue.EnqueuePacked(std::move(*batch));
        model.insert(model.end(), taken.begin(), taken.end());
      }
    }
    ASSERT_EQ(queue.Count(), model.size());
  }
  std::vector<int> rest;
  for (const EventItem& item : queue.TakeAll()) rest.push_back(number(item));
  EXPECT_EQ(rest, std::vector<int>(model.begin(), model.end()));
  EXPECT_TRUE(queue.IsEmpty());
  log(3);
  EXPECT_EQ(queue.Count(), 3u) << "usable again once drained";
}

TEST(BackgroundSenders, LanesAreWorkedByBoundedThreadsUntilEmptyOrBlocked) {
  BackgroundSenders senders(2);
  std::mutex gate;
  std::atomic<int> left{20};
  std::atomic<int> sent{0};
  std::atomic<bool> blocked{false};
  // Holding the gate stalls the first worker inside its step, so all twenty wakes reach a lane
  // that is still being worked.
  std::unique_lock hold(gate);
  const auto lane = senders.AddLane([&] {
    // The gate also lets one step run at a time, so two threads cannot both see the last item and
    // take left below zero.
    std::lock_guard wait(gate);
    // More than this one waiting: call in a helper, as the client's lanes do.
    if (left > 1) senders.AddHelper();
    if (blocked) return BackgroundSenders::Step::Blocked;
    if (left <= 0) return BackgroundSenders::Step::Empty;
    --left;
    ++sent;
    return BackgroundSenders::Step::Sent;
  });
  for (int i = 0; i < 20; ++i) senders.Wake(lane);
  EXPECT_EQ(senders.threadCount(), 1u) << "wakes of a lane already wanted start nothing";
  // Must come before WaitIdle, since the worker cannot finish its step while the test holds the
  // gate.
  hold.unlock();
  senders.WaitIdle();
  EXPECT_EQ(sent, 20) << "one wake is enough for everything queued";
  EXPECT_EQ(senders.peakThreadCount(), 2u) << "helpers up to the bound";

  // Blocked: the lane stops at once and waits for the next wake.
  blocked = true;
  left = 5;
  senders.Wake(lane);
  senders.WaitIdle();
  EXPECT_EQ(left, 5);
  blocked = false;
  senders.Wake(lane);
  senders.WaitIdle();
  EXPECT_EQ(left, 0);
}

TEST(BackgroundSenders, ShutdownAbortsAndRefusesLaterWork) {
  BackgroundSenders senders(2);
  std::atomic<bool> aborted{false};
  // Shutdown is called only after this is set, so that it meets a running job and not one still
  // waiting for a thread.
  std::atomic<bool> started{false};
  senders.SetAbort([&] { aborted = true; });
  // A job that runs until the abort hook ends it, as a stalled send does.
  ASSERT_TRUE(senders.Post([&] {
    started = true;
    while (!aborted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Nothing but the abort hook ends the job, so this returns only if the hook is called before the
  // thread is waited for.
  senders.Shutdown();
  EXPECT_TRUE(aborted);
  EXPECT_FALSE(senders.Post([] {}));
  EXPECT_EQ(senders.threadCount(), 0u);
}

}  // namespace
}  // namespace qev::testing
