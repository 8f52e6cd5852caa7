// Memory of a burst: 200,000 events logged at once at batch size 10 while the backend answers
// (target: a peak under 64 MB, every event delivered). Every heap block of this process is counted
// (bench/heap_count.cpp), and the stand-in backend runs in a child process, so its received batches
// are not: the figure is the client's.

#include <benchmark/benchmark.h>

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <new>
#include <string>
#include <thread>

#include "bench/heap_count.h"
#include "bench/sdk-core/bench_setup.h"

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
  state.counters["delivered"] = static_cast<double>(setup.eventCount());
}
BENCHMARK(BM_Burst200k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
