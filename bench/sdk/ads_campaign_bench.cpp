// A wide in-house ad campaign: every slot's load answered with the same campaign of N creatives,
// handled by the in-house controller until its slots are filled and its downloads done. Counters:
// the heap it adds at its peak (target for 4,000 items: under 50 MB) and the longest frame (target:
// under 50 ms), in wall time and in the main thread's processor time (steadier on a loaded machine).
// Heap bytes are counted by bench/heap_count.cpp.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>

#include "bench/heap_count.h"
#include "bench/sdk-core/bench_setup.h"
#include "engine/core/prefs.h"
#include "engine/net/web_request.h"
#include "sdk/ads/ad_inhouse_controller.h"

namespace {

using qev::AdInhouseController;
using qev::bench::Setup;

// Types cycle through 1 to 7 (item 0 is type 1, item 6 is type 7, item 7 is type 1 again), so
// 4,000 items give 572 each of types 1 to 3 and 571 each of types 4 to 7. The items share one
// image URL but differ in name and install link.
nlohmann::ordered_json WideCampaign(const backend::AdsService& ads, int items) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int i = 0; i < items; ++i) {
    list.push_back({{"type", i % 7 + 1},
                    {"url", ads.CreativeUrl("icon.png")},
                    {"name", "creative-" + std::to_string(i) + ".png"},
                    {"installLink", "https://play.google.com/store/apps/details?id=com.example.game" + std::to_string(i)}});
  }
  return {{"id", "wide"}, {"ads", std::move(list)}};
}

// Counts the calling thread alone, so time the backend's threads use or this thread sleeps is left
// out. Only the difference of two readings has a meaning.
double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Filled slots alone do not end the wait: the running count is static, not the controller's own,
// so requests still in flight keep the frames going.
bool Filled(const AdInhouseController& controller) {
  const qev::QEVAdsStore& store = controller.adsStore;
  return store.GetIconAd() && store.GetInterstitialAd() && store.GetVideoAd() && engine::WebRequest::runningCount() == 0;
}

void BM_WideCampaign(benchmark::State& state) {
  // The random suffix keeps runs at the same time out of each other's files.
  const auto data = std::filesystem::temp_directory_path() / ("oneline-ads-bench-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(data);
  engine::Application::SetPersistentDataPath(data);
  engine::Screen::SetSize(1080, 1920);
  Setup setup(10);
  qev::DomainHelper::PointAllHostsAt(setup.standIn.BaseUrl());
  const nlohmann::ordered_json campaign = WideCampaign(setup.standIn.ads(), static_cast<int>(state.range(0)));
  // One list answers every type, so each load has to handle all N items.
  for (int type = 1; type <= 7; ++type) setup.standIn.ads().SetCampaign(type, campaign);

  double peakMb = 0;
  double longestFrameMs = 0;
  double longestFrameCpuMs = 0;
  for (auto _ : state) {
    // Files and prefs left by the previous iteration would otherwise spare this one part of its
    // work.
    std::filesystem::remove_all(data / "adinhouse");
    engine::Prefs::DeleteAll();
    // Taken before the controller exists, so its own blocks count. The backend runs in this
    // process, and what it allocates meanwhile counts too.
    const std::int64_t base = oneline::bench::ResetHeapPeak();
    auto* controller = engine::GameObject::Create("AdInhouse")->AddComponent<AdInhouseController>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Filled(*controller)) {
      if (std::chrono::steady_clock::now() >= deadline) {
        state.SkipWithError("the slots were not filled within 60 s");
        break;
      }
      // Only the step is timed; the check above and the sleep below stay out of the frame figures.
      // The two maxima may come from different frames.
      const auto start = std::chrono::steady_clock::now();
      const double startCpu = ThreadCpuMs();
      engine::Engine::Step(1.0f / 60.0f);
      const std::chrono::duration<double, std::milli> frame = std::chrono::steady_clock::now() - start;
      longestFrameMs = std::max(longestFrameMs, frame.count());
      longestFrameCpuMs = std::max(longestFrameCpuMs, ThreadCpuMs() - startCpu);
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    peakMb = std::max(peakMb, static_cast<double>(oneline::bench::HeapPeak() - base) / (1024.0 * 1024.0));
    engine::Object::Destroy(controller->gameObject());
    engine::Engine::Step(1.0f / 60.0f);
  }
  state.counters["peak_MB"] = peakMb;
  state.counters["longest_frame_ms"] = longestFrameMs;
  state.counters["longest_frame_cpu_ms"] = longestFrameCpuMs;
  // A total over all iterations, not a figure for one.
  state.counters["downloads"] = static_cast<double>(setup.standIn.server().RequestCount("/creatives/icon.png"));
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_WideCampaign)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
