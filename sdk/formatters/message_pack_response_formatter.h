#pragma once
// Answer decoder for MessagePack bodies: the serializer's reading of T with its default options.

#include "sdk/formatters/response_formatter.h"
#include "sdk/messagepack/message_pack_serializer.h"

namespace qev {

template <class T>
class MessagePackFormatter final : public IResponseFormatter<T> {
 public:
  // Throws MessagePackSerializationException on an empty or malformed body.
  Nullable<T> Deserialize(std::span<const std::uint8_t> buffer) const override {
    return MessagePackSerializer::Deserialize<T>(buffer);
  }
};

}  // namespace qev
