// Event delivery end to end to the stand-in backend on loopback, at login-given batch sizes from 1
// to 500 (target: 20,000 events a second each), and the main thread's share of it: building the
// event and handing it to the client (target: under 1 microsecond per event).

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>

#include "bench/sdk-core/bench_setup.h"
#include "sdk/analytics/qev_analytics.h"

namespace {

using namespace qev;
using qev::bench::MakeEvent;
using qev::bench::Setup;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Each iteration logs 20,000 events as the game would (each built, then queued) and waits until the
// backend has received them all. main_ns_per_event is the wall time of the logging loop per event,
// main_cpu_ns_per_event its thread CPU time; events_per_s is logging plus delivery.
void BM_Delivery(benchmark::State& state) {
  Setup setup(static_cast<int>(state.range(0)));
  constexpr int kEvents = 20'000;
  std::size_t delivered = 0;
  double loopSeconds = 0;
  double loopCpuSeconds = 0;
  for (auto _ : state) {
    const std::size_t target = setup.standIn.core().EventCount() + kEvents;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    for (int i = 0; i < kEvents; ++i) setup.client->AddLogRequestToQueue(MakeEvent(i));
    loopCpuSeconds += ThreadCpuSeconds() - cpuStart;
    loopSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The main loop runs on meanwhile, as in a game.
    if (!setup.AwaitEvents(target, std::chrono::seconds(60), std::chrono::microseconds(50))) {
      state.SkipWithError("events did not arrive within 60 s");
      break;
    }
    delivered += kEvents;
  }
  setup.client->WaitForBackgroundSends();
  state.counters["events_per_s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
  if (delivered > 0) {
    state.counters["main_ns_per_event"] = loopSeconds * 1e9 / static_cast<double>(delivered);
    state.counters["main_cpu_ns_per_event"] = loopCpuSeconds * 1e9 / static_cast<double>(delivered);
  }
  state.counters["sender_threads"] = static_cast<double>(setup.client->backgroundSenders().peakThreadCount());
}
BENCHMARK(BM_Delivery)->Arg(1)->Arg(10)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The main-thread cost alone, building included, logged out (queue only) and logged in at batch
// sizes 1 and 10 (queue, count check, hand-over to the senders). ns_per_event is the logging loop's
// time per event; emptying a queue grown long while logged out is not timed.
void BM_LogEvent(benchmark::State& state) {
  Setup setup(state.range(0) == 0 ? 10 : static_cast<int>(state.range(0)));
  if (state.range(0) == 0) setup.client->qevToken = "";
  constexpr int kPerIteration = 1000;
  std::int64_t n = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPerIteration; ++i) setup.client->AddLogRequestToQueue(MakeEvent(i));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds += elapsed;
    n += kPerIteration;
    if (setup.client->requestQueue.Count() > 100'000) setup.client->requestQueue.Clear();
  }
  setup.client->WaitForBackgroundSends();
  state.SetItemsProcessed(n);
  state.counters["ns_per_event"] = n ? seconds * 1e9 / static_cast<double>(n) : 0;
}
BENCHMARK(BM_LogEvent)->Arg(0)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One typed level log on the main thread, building the event included: logged out, and logged in at
// batch sizes 1 and 10.
void BM_TypedLevelLog(benchmark::State& state) {
  Setup setup(state.range(0) == 0 ? 10 : static_cast<int>(state.range(0)));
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
    // In use the senders keep the queue short (a batch leaves whenever one is full).
    state.PauseTiming();
    setup.client->requestQueue.Clear();
    state.ResumeTiming();
  }
  setup.client->WaitForBackgroundSends();
  state.SetItemsProcessed(n);
  state.counters["ns_per_event"] = n ? std::chrono::duration<double, std::nano>(total).count() / static_cast<double>(n) : 0;
  state.counters["cpu_ns_per_event"] = n ? cpu * 1e9 / static_cast<double>(n) : 0;
}
BENCHMARK(BM_TypedLevelLog)->Arg(0)->Arg(1)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
