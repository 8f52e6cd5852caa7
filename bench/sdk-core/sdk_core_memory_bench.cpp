// Memory of a burst: 200,000 events logged at once at batch size 10 while the backend answers
// (target: a peak under 64 MB, every event delivered). Heap bytes are counted by this binary's
// operator new; the backend keeps only its latest few records, so the figure is nearly all the client's.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "bench/sdk-core/bench_setup.h"

namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void* Counted(void* block) {
  if (!block) throw std::bad_alloc();
  const auto now = liveBytes.fetch_add(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed) +
                   static_cast<std::int64_t>(malloc_usable_size(block));
  std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return block;
}

void Uncounted(void* block) {
  if (!block) return;
  liveBytes.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return Counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return Counted(std::aligned_alloc(static_cast<std::size_t>(align), (size + static_cast<std::size_t>(align) - 1) &
                                                                         ~(static_cast<std::size_t>(align) - 1)));
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* block) noexcept { Uncounted(block); }
void operator delete[](void* block) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t) noexcept { Uncounted(block); }
void operator delete(void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Uncounted(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Uncounted(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Uncounted(block); }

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
    const std::int64_t base = liveBytes.load();
    peakBytes = base;
    for (int i = 0; i < kEvents; ++i) setup.client->AddLogRequestToQueue(MakeEvent(i));
    if (!setup.AwaitEvents(target, std::chrono::seconds(120), std::chrono::milliseconds(1))) {
      state.SkipWithError("events did not arrive within 120 s");
      break;
    }
    peakMb = std::max(peakMb, static_cast<double>(peakBytes.load() - base) / (1024.0 * 1024.0));
  }
  setup.client->WaitForBackgroundSends();
  state.counters["peak_MB"] = peakMb;
  state.counters["delivered"] = static_cast<double>(setup.standIn.core().EventCount());
}
BENCHMARK(BM_Burst200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
