#pragma once
// Entry points of the MessagePack serializer: one value to bytes and back, with the default options
// (the serializer's own resolvers until the SDK registers its composite resolver).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sdk/messagepack/message_pack_formatter.h"

namespace qev {

class MessagePackSerializer {
 public:
  static const MessagePackSerializerOptions& DefaultOptions();
  // The options are copied and kept for the process.
  static void SetDefaultOptions(const MessagePackSerializerOptions& options);

  template <class T>
  static std::vector<std::uint8_t> Serialize(const T& value) {
    return Serialize(value, DefaultOptions());
  }
  template <class T>
  static std::vector<std::uint8_t> Serialize(const T& value, const MessagePackSerializerOptions& options) {
    MessagePackWriter writer;
    options.Resolver().GetFormatterWithVerify<T>().Serialize(writer, &value, options);
    return writer.TakeBytes();
  }

  // Throws MessagePackSerializationException on malformed input or a type no resolver serves.
  template <class T>
  static std::optional<T> Deserialize(std::span<const std::uint8_t> bytes) {
    return Deserialize<T>(bytes, DefaultOptions());
  }
  template <class T>
  static std::optional<T> Deserialize(std::span<const std::uint8_t> bytes, const MessagePackSerializerOptions& options) {
    const IMessagePackFormatter<T>& formatter = options.Resolver().GetFormatterWithVerify<T>();
    MessagePackReader reader(bytes, options.MaximumObjectGraphDepth());
    return formatter.Deserialize(reader, options);
  }
};

}  // namespace qev
