// Many events in bursts against a backend that fails often: nothing is lost, batches keep their size
// and the number of sender threads stays bounded.

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "backend/wire.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {
namespace {

using backend::CoreService;
using backend::Script;

class LoadTest : public ClientTest {};

TEST_F(LoadTest, TenThousandEventsThroughFailuresArriveWholeInFullBatches) {
  constexpr int kEvents = 10'000;
  QEVCore* c = MakeClient();
  ASSERT_TRUE(LogIn(c));
  backend::StandInServer& server = standIn.server();
  server.AddScript(CoreService::kEventBatchPath, Script{.status = 401, .times = 1});
  // The first script that applies wins: every 20th answer is dropped, the other 5th ones are 500.
  server.AddScript(CoreService::kEventBatchPath, Script{.closeConnection = true, .every = 20});
  server.AddScript(CoreService::kEventBatchPath, Script{.status = 500, .every = 5});

  for (int n = 0; n < kEvents;) {
    for (int burst = 0; burst < 250 && n < kEvents; ++burst, ++n) c->AddLogRequestToQueue(Event("load", n));
    engine::Engine::Step(1.0f / 60.0f);
  }
  // Failed batches wait for the next trigger: keep triggering as further enqueues would.
  ASSERT_TRUE(StepUntil(
      [&] {
        c->SendEventQueue();
        c->WaitForBackgroundSends();
        return c->requestQueue.IsEmpty() && c->IsLoggedIn() && !c->shouldRelogin() && Logins() >= 2;
      },
      120));

  std::map<std::string, int> seen;
  for (const auto& event : standIn.core().Events()) ++seen[event.Find("n").value_or("?")];
  std::set<std::string> droppedAfterRecording;
  for (const auto& request : server.Requests(CoreService::kEventBatchPath)) {
    const auto events = backend::wire::DecodeEventBatch(request.call.body, nullptr);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->size(), 10u);
    if (!request.dropped) continue;
    for (const auto& event : *events) droppedAfterRecording.insert(event.Find("n").value_or("?"));
  }
  for (int n = 0; n < kEvents; ++n) {
    const std::string key = std::to_string(n);
    ASSERT_GE(seen[key], 1) << "event " << n << " lost";
    if (seen[key] > 1) {
      EXPECT_TRUE(droppedAfterRecording.count(key)) << "event " << n << " duplicated without cause";
    }
  }
  EXPECT_FALSE(droppedAfterRecording.empty());
  EXPECT_GE(Logins(), 2u) << "the 401 brought a re-login";
  EXPECT_LE(c->backgroundSenders().peakThreadCount(), c->backgroundSenders().maxThreads());
}

}  // namespace
}  // namespace qev::testing
