// Encoding event batches of 1, 10, 50 and 500 events against a hand-written msgpack-cxx packer of the
// same bytes (target: at most 1.25 times its time) on both paths a batch body takes: the web path
// through the SDK's formatters, and the desktop path, where each event is packed as it is queued and
// the sender joins a taken batch into the body. Also decoding a login answer (target: under 2 us).
//
// Each iteration times the path and the hand packer one after the other on the same events, so a
// loaded machine slows both alike: vs_hand_packed is the ratio of their total times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "sdk/core/event_queue.h"
#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/models/event_item.h"
#include "sdk/models/login_response.h"
#include "sdk/resolvers/generated_resolver.h"

namespace {

using Body = std::vector<std::uint8_t>;

std::vector<qev::EventItem> Batch(std::size_t count) {
  std::vector<qev::EventItem> batch;
  for (std::size_t i = 0; i < count; ++i) {
    qev::EventItem event("level_log");
    event.AddParameter(qev::Parameter("utcTime", std::int64_t{638400000000000000} + static_cast<std::int64_t>(i)));
    event.AddParameter(qev::Parameter("sdkVersion", "1.2.1.1"));
    event.AddParameter(qev::Parameter("targetLevel", static_cast<std::int64_t>(i)));
    event.AddParameter(qev::Parameter("levelStatus", "complete"));
    event.AddParameter(qev::Parameter("playTime", 12.5 + static_cast<double>(i)));
    batch.push_back(std::move(event));
  }
  return batch;
}

void PackText(msgpack::packer<msgpack::sbuffer>& packer, const std::string& text) {
  packer.pack_str(static_cast<std::uint32_t>(text.size()));
  packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

Body HandPacked(const std::vector<qev::EventItem>& batch) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> packer(buffer);
  packer.pack_array(static_cast<std::uint32_t>(batch.size()));
  for (const auto& event : batch) {
    packer.pack_array(2);
    PackText(packer, event.eventName());
    packer.pack_array(static_cast<std::uint32_t>(event.parameters->size()));
    for (const auto& parameter : *event.parameters) {
      packer.pack_array(2);
      PackText(packer, parameter.name);
      PackText(packer, parameter.value);
    }
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.data());
  return Body(data, data + buffer.size());
}

Body Formatted(const std::vector<qev::EventItem>& batch) { return qev::MessagePackSerializer::Serialize(batch); }

// As the desktop client does: each event queued as it is logged, then a sender takes the batch and
// makes the request body of it.
Body Queued(const std::vector<qev::EventItem>& batch) {
  static qev::EventQueue queue;
  for (const qev::EventItem& event : batch) queue.Enqueue(event);
  return queue.TryTakePacked(batch.size())->Body();
}

template <class Encode>
double SecondsOf(Encode encode, const std::vector<qev::EventItem>& batch, std::int64_t repeats) {
  const auto start = std::chrono::steady_clock::now();
  for (std::int64_t i = 0; i < repeats; ++i) benchmark::DoNotOptimize(encode(batch));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One iteration encodes 2,000 events in batches of the argument's size; its time is the path's.
// ns_per_batch and hand_packed_ns are the two encoders' times for one batch.
template <Body (*Encode)(const std::vector<qev::EventItem>&)>
void BM_EncodeBatch(benchmark::State& state) {
  constexpr std::int64_t kEventsPerIteration = 2000;
  qev::RegisterSdkResolvers();
  const auto batch = Batch(static_cast<std::size_t>(state.range(0)));
  if (Encode(batch) != HandPacked(batch)) {
    state.SkipWithError("the bytes differ from the hand packer's");
    return;
  }
  const std::int64_t repeats = std::max<std::int64_t>(1, kEventsPerIteration / state.range(0));
  double path = 0;
  double hand = 0;
  for (auto _ : state) {
    const double seconds = SecondsOf(Encode, batch, repeats);
    hand += SecondsOf(HandPacked, batch, repeats);
    path += seconds;
    state.SetIterationTime(seconds);
  }
  const double batches = static_cast<double>(state.iterations() * repeats);
  state.counters["ns_per_batch"] = path * 1e9 / batches;
  state.counters["hand_packed_ns"] = hand * 1e9 / batches;
  state.counters["vs_hand_packed"] = hand > 0 ? path / hand : 0;
  state.SetItemsProcessed(state.iterations() * repeats * state.range(0));
}
BENCHMARK_TEMPLATE(BM_EncodeBatch, Queued)->Name("BM_EncodeBatch_DesktopQueue")->Arg(1)->Arg(10)->Arg(50)->Arg(500)->UseManualTime();
BENCHMARK_TEMPLATE(BM_EncodeBatch, Formatted)->Name("BM_EncodeBatch_WebFormatter")->Arg(1)->Arg(10)->Arg(50)->Arg(500)->UseManualTime();

void BM_DecodeLoginResponse(benchmark::State& state) {
  qev::RegisterSdkResolvers();
  qev::LoginResponse response;
  response.accessToken = "eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIiwibmFtZSI6IkpvaG4gRG9lIn0.abc";
  response.utcTime = 638400000000000000;
  response.userId = "64b7f0c2a1d3e5f6a7b8c9d0";
  response.logBatchSize = 50;
  response.allowTracking = true;
  const auto bytes = qev::MessagePackSerializer::Serialize(response);
  for (auto _ : state) {
    benchmark::DoNotOptimize(qev::MessagePackSerializer::Deserialize<qev::LoginResponse>(std::span<const std::uint8_t>(bytes)));
  }
}
BENCHMARK(BM_DecodeLoginResponse);

}  // namespace

BENCHMARK_MAIN();
