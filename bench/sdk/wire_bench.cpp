// Encoding a batch of 50 events through the SDK's formatters against a hand-written msgpack-cxx packer
// of the same layout (target: at most 1.25 times its time), and decoding a login answer (target: under
// 2 microseconds). Both encoders produce the request body as a byte vector.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/models/event_item.h"
#include "sdk/models/login_response.h"
#include "sdk/resolvers/generated_resolver.h"

namespace {

std::vector<qev::EventItem> Batch() {
  std::vector<qev::EventItem> batch;
  for (int i = 0; i < 50; ++i) {
    qev::EventItem event("level_log");
    event.AddParameter(qev::Parameter("utcTime", std::int64_t{638400000000000000} + i));
    event.AddParameter(qev::Parameter("sdkVersion", "1.2.1.1"));
    event.AddParameter(qev::Parameter("targetLevel", i));
    event.AddParameter(qev::Parameter("levelStatus", "complete"));
    event.AddParameter(qev::Parameter("playTime", 12.5 + i));
    batch.push_back(std::move(event));
  }
  return batch;
}

void PackText(msgpack::packer<msgpack::sbuffer>& packer, const std::string& text) {
  packer.pack_str(static_cast<std::uint32_t>(text.size()));
  packer.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
}

std::vector<std::uint8_t> HandPacked(const std::vector<qev::EventItem>& batch) {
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
  return std::vector<std::uint8_t>(data, data + buffer.size());
}

void BM_EncodeBatch50_Formatter(benchmark::State& state) {
  qev::RegisterSdkResolvers();
  const auto batch = Batch();
  if (qev::MessagePackSerializer::Serialize(batch) != HandPacked(batch)) {
    state.SkipWithError("layouts differ");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(qev::MessagePackSerializer::Serialize(batch));
}
BENCHMARK(BM_EncodeBatch50_Formatter);

void BM_EncodeBatch50_HandPacked(benchmark::State& state) {
  const auto batch = Batch();
  for (auto _ : state) benchmark::DoNotOptimize(HandPacked(batch));
}
BENCHMARK(BM_EncodeBatch50_HandPacked);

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
