// Decoding a ranking-event answer that carries one wide object beside its fields, as a hostile or
// careless backend may send it: the cost should grow linearly with the object's members (target: an
// answer of 200,000 members, about 3.6 MB, under 200 ms).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "sdk/decoding/qev_serializer.h"
#include "sdk/decoding/response_resolver.h"
#include "sdk/events/qev_event_progress.h"
#include "sdk/resolvers/generated_resolver.h"
#include "sdk/resolvers/qev_response_resolver.h"

namespace {

std::vector<std::uint8_t> WideAnswer(int members) {
  std::string body = R"({"id":"e1","scoreType":"levels","eventType":2,"extra":{)";
  for (int i = 0; i < members; ++i) {
    if (i) body += ',';
    body += "\"k" + std::to_string(1000000 + i) + "\":" + std::to_string(100000 + i);
  }
  body += "}}";
  return {body.begin(), body.end()};
}

void BM_DecodeWideAnswer(benchmark::State& state) {
  qev::RegisterSdkResolvers();
  const qev::ResponseResolver resolver(std::make_shared<qev::QEVResponseResolver>());
  const std::vector<std::uint8_t> body = WideAnswer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto event = qev::QEVSerializer::Deserialize<qev::QEVEventProgress::EventRawData>(body, resolver);
    if (!event || event->id != "e1") state.SkipWithError("the answer did not decode");
    benchmark::DoNotOptimize(event);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(body.size()));
  state.counters["body_MB"] = static_cast<double>(body.size()) / 1e6;
}
BENCHMARK(BM_DecodeWideAnswer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
BENCHMARK_MAIN();
