// Event delivery end to end to the stand-in backend on loopback (target: 20,000 events a second),
// and the main-thread cost of queueing one event (target: under 1 microsecond).

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "backend/standin_backend.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "sdk/analytics/qev_analytics.h"
#include "sdk/core/qev_core.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"

namespace {

using namespace qev;

struct Setup {
  backend::StandInBackend standIn;
  QEVCore* client = nullptr;

  explicit Setup(int batchSize) {
    engine::Engine::Reset();
    engine::MainThread::BindToCurrentThread();
    engine::Application::SetIdentity("com.oneline.puzzle", "1.0.3", "OneLine");
    standIn.Start();
    backend::LoginSettings settings;
    settings.logBatchSize = batchSize;
    standIn.core().SetLoginSettings(settings);
    for (AtomicText* host : {&DomainHelper::_domainSSO, &DomainHelper::_domainQEVProd, &DomainHelper::_domainAnalytic,
                             &DomainHelper::domainQEVConfig}) {
      host->Set(standIn.BaseUrl());
    }
    DomainHelper::SetDomain(Environment::Production);
    client = engine::GameObject::Create("QEVObject")->AddComponent<QEVCore>();
    client->appId = "bench";
    client->Init();
    while (!client->IsLoggedIn()) {
      engine::Engine::Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  ~Setup() {
    engine::Engine::Reset();
    standIn.Stop();
    DomainHelper::ResetToBuiltIn();
    Constants::SetLogBatchSize(10);
  }
};

EventItem MakeEvent(int n) {
  EventItem item("level_log");
  item.AddParameter(Parameter("utcTime", "638400000000000000"));
  item.AddParameter(Parameter("sdkVersion", "1.2.1.1"));
  item.AddParameter(Parameter("targetLevel", n));
  return item;
}

void BM_DeliveredEndToEnd(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)));
  constexpr int kEvents = 20'000;
  std::size_t delivered = 0;
  for (auto _ : state) {
    const std::size_t target = setup.standIn.core().EventCount() + kEvents;
    for (int i = 0; i < kEvents; ++i) setup.client->AddLogRequestToQueue(MakeEvent(i));
    while (setup.standIn.core().EventCount() < target) std::this_thread::sleep_for(std::chrono::microseconds(50));
    delivered += kEvents;
  }
  state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DeliveredEndToEnd)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Logged out: the enqueue alone. Logged in: the enqueue with the count check and, every tenth
// event, the hand-over of a full batch to the senders. Timed by hand around 1,000 enqueues, so the
// events' construction is left out; ns_per_event is the figure to read.
void BM_AddLogRequestToQueue(benchmark::State& state) {
  Setup setup(10);
  if (state.range(0) == 0) setup.client->qevToken = "";
  constexpr int kPerIteration = 1000;
  std::vector<EventItem> events;
  std::int64_t n = 0;
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    events.clear();
    for (int i = 0; i < kPerIteration; ++i) events.push_back(MakeEvent(i));
    const auto start = std::chrono::steady_clock::now();
    for (EventItem& item : events) setup.client->AddLogRequestToQueue(std::move(item));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    total += elapsed;
    n += kPerIteration;
    if (setup.client->requestQueue.Count() > 100'000) setup.client->requestQueue.Clear();
  }
  setup.client->WaitForBackgroundSends();
  state.SetItemsProcessed(n);
  state.counters["ns_per_event"] = n ? std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(n) : 0;
}
BENCHMARK(BM_AddLogRequestToQueue)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// CPU time of the calling thread: the main thread's own cost, without the time other processes on
// a busy machine take from it.
double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One typed log on the main thread, building the event included: a level log with its six
// parameters, stamped and queued (logged out: queued only; logged in: with the batch hand-over).
// ns_per_event is wall time, cpu_ns_per_event the main thread's CPU time.
void BM_TypedLevelLog(benchmark::State& state) {
  Setup setup(10);
  if (state.range(0) == 0) setup.client->qevToken = "";
  constexpr int kPerIteration = 1000;
  const std::string level = "12";
  std::int64_t n = 0;
  std::chrono::steady_clock::duration total{};
  double cpu = 0;
  for (auto _ : state) {
    const double cpuStart = ThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPerIteration; ++i) {
      QEVAnalytics::LevelLog(level, analytics::LevelTrackingStatus::win, i, "A", "2", "");
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    cpu += ThreadCpuSeconds() - cpuStart;
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    total += elapsed;
    n += kPerIteration;
    // In use the senders keep the queue short (a batch leaves every ten events).
    state.PauseTiming();
    setup.client->requestQueue.Clear();
    state.ResumeTiming();
  }
  setup.client->WaitForBackgroundSends();
  state.SetItemsProcessed(n);
  state.counters["ns_per_event"] = n ? std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(n) : 0;
  state.counters["cpu_ns_per_event"] = n ? cpu * 1e9 / static_cast<double>(n) : 0;
}
BENCHMARK(BM_TypedLevelLog)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
