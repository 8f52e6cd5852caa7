// The MessagePack readers of the SDK's wire records. The first byte picks the record; what reads back
// must write and read again to the same value.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "sdk/messagepack/message_pack_serializer.h"
#include "sdk/resolvers/generated_resolver.h"

namespace {

template <class T>
void RoundTrip(std::span<const std::uint8_t> bytes) {
  std::optional<T> value;
  try {
    value = qev::MessagePackSerializer::Deserialize<T>(bytes);
  } catch (const qev::MessagePackSerializationException&) {
    return;
  }
  if (!value) return;
  const auto again = qev::MessagePackSerializer::Serialize(*value);
  auto back = qev::MessagePackSerializer::Deserialize<T>(std::span<const std::uint8_t>(again));
  if (!back) std::abort();
  if (qev::MessagePackSerializer::Serialize(*back) != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qev::RegisterSdkResolvers();
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0: RoundTrip<qev::LoginResponse>(bytes); break;
    case 1: RoundTrip<qev::LoginInfo>(bytes); break;
    case 2: RoundTrip<std::vector<qev::EventItem>>(bytes); break;
    case 3: RoundTrip<std::vector<qev::MailBoxItem>>(bytes); break;
    default: RoundTrip<qev::EventItem>(bytes); break;
  }
  return 0;
}
