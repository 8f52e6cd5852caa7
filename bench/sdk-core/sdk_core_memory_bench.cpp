// Memory of a burst: 200,000 events logged at once at batch size 10 while the backend answers
// (target: a peak under 64 MB, every event delivered). Heap bytes are counted by bench/heap_count.cpp;
// the backend keeps only its latest few records, so the figure is nearly all the client's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/heap_count.h"
#include "bench/sdk-core/bench_setup.h"

namespace {

using qev::bench::MakeEvent;
using qev::bench::Setup;

void BM_Burst200k(benchmark::State& state) {
  Setup setup(10);
  setup.standIn.server().SetKeptRequests(16);
  constexpr int kEvents = 200'000;
  double peakMb = 0;
  for (auto _ : state) {
    const std::size_t target = setup.standIn.core().EventCount() + kEvents;
    const std::int64_t base = oneline::bench::ResetHeapPeak();
    for (int i = 0; i < kEvents; ++i) setup.client->AddLogRequestToQueue(MakeEvent(i));
    if (!setup.AwaitEvents(target, std::chrono::seconds(120), std::chrono::milliseconds(1))) {
      state.SkipWithError("events did not arrive within 120 s");
      break;
    }
    peakMb = std::max(peakMb, static_cast<double>(oneline::bench::HeapPeak() - base) / (1024.0 * 1024.0));
  }
  setup.client->WaitForBackgroundSends();
  state.counters["peak_MB"] = peakMb;
  state.counters["delivered"] = static_cast<double>(setup.standIn.core().EventCount());
}
BENCHMARK(BM_Burst200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
