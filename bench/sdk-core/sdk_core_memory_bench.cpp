// Memory of a burst: 200,000 events logged at once at batch size 10 while the backend answers
// (target: a peak under 64 MB, every event delivered). Every heap block of this process is counted
// (the malloc family is replaced here, so libcurl's, OpenSSL's and the C++ library's allocations are
// in), and the stand-in backend runs in a child process, so its received batches are not: the figure
// is the client's.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "bench/sdk-core/bench_setup.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void Grew(std::int64_t bytes) {
  const std::int64_t now = liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
  std::int64_t peak = peakBytes.load(std::memory_order_relaxed);
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

std::int64_t UsableSize(void* block) { return block ? static_cast<std::int64_t>(malloc_usable_size(block)) : 0; }

void* Counted(void* block) {
  if (block) Grew(UsableSize(block));
  return block;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) noexcept { return Counted(__libc_calloc(count, size)); }
void* memalign(std::size_t alignment, std::size_t size) noexcept { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }
void* valloc(std::size_t size) noexcept { return Counted(__libc_valloc(size)); }
void* pvalloc(std::size_t size) noexcept { return Counted(__libc_pvalloc(size)); }

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (!block) return ENOMEM;
  *out = block;
  return 0;
}

void free(void* block) noexcept {
  if (!block) return;
  liveBytes.fetch_sub(UsableSize(block), std::memory_order_relaxed);
  __libc_free(block);
}

void* realloc(void* block, std::size_t size) noexcept {
  const std::int64_t before = UsableSize(block);
  void* moved = __libc_realloc(block, size);
  if (moved) {
    liveBytes.fetch_sub(before, std::memory_order_relaxed);
    Grew(UsableSize(moved));
  } else if (block && size == 0) {
    liveBytes.fetch_sub(before, std::memory_order_relaxed);  // freed
  }
  return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
  std::size_t bytes = 0;
  if (__builtin_mul_overflow(count, size, &bytes)) {
    errno = ENOMEM;
    return nullptr;
  }
  return realloc(block, bytes);
}

}  // extern "C"

namespace {

using qev::bench::MakeEvent;
using qev::bench::Setup;

// The stand-in backend in a child process made before this one starts any thread. It reports its
// port and the events it has received through a shared page, and ends with this process.
class BackendProcess {
 public:
  BackendProcess(int batchSize, std::size_t keptRequests) {
    void* page = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return;
    shared_ = new (page) Shared();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() == parent) Serve(*shared_, batchSize, keptRequests);
      _exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (pid_ > 0 && shared_->port.load() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  ~BackendProcess() {
    if (!shared_) return;
    shared_->stop.store(true);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    munmap(shared_, sizeof(Shared));
  }
  BackendProcess(const BackendProcess&) = delete;
  BackendProcess& operator=(const BackendProcess&) = delete;

  bool running() const { return shared_ && pid_ > 0 && shared_->port.load() > 0; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(shared_->port.load()); }
  std::size_t EventCount() const { return shared_->events.load(); }

 private:
  struct Shared {
    std::atomic<int> port{0};  // -1: the server did not start
    std::atomic<bool> stop{false};
    std::atomic<std::size_t> events{0};
  };

  static void Serve(Shared& shared, int batchSize, std::size_t keptRequests) {
    backend::StandInBackend standIn;
    standIn.server().SetKeptRequests(keptRequests);
    backend::LoginSettings settings;
    settings.logBatchSize = batchSize;
    standIn.core().SetLoginSettings(settings);
    const int port = standIn.Start();
    shared.port.store(port > 0 ? port : -1);
    while (port > 0 && !shared.stop.load()) {
      shared.events.store(standIn.core().EventCount());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    standIn.Stop();
  }

  Shared* shared_ = nullptr;
  pid_t pid_ = -1;
};

void BM_Burst200k(benchmark::State& state) {
  BackendProcess backend(10, 16);
  if (!backend.running()) {
    state.SkipWithError("the backend process did not start");
    return;
  }
  Setup setup(backend.BaseUrl(), [&backend] { return backend.EventCount(); });
  constexpr int kEvents = 200'000;
  double peakMb = 0;
  for (auto _ : state) {
    const std::size_t target = setup.eventCount() + kEvents;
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
  state.counters["delivered"] = static_cast<double>(setup.eventCount());
}
BENCHMARK(BM_Burst200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
