#pragma once
// Writes MessagePack values in their shortest forms into a byte buffer it grows, then hands over.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/messagepack/message_pack_forms.h"

namespace qev {

class MessagePackWriter {
 public:
  void WriteNil() { size_ = Offset(msgpack_forms::PutNil(Room(1))); }
  void WriteArrayHeader(std::uint32_t count) {
    size_ = Offset(msgpack_forms::PutArrayHeader(Room(msgpack_forms::kMaxHeaderSize), count));
  }
  void Write(bool value) {
    *Room(1) = value ? 0xc3 : 0xc2;
    ++size_;
  }
  void Write(std::int32_t value) { Write(static_cast<std::int64_t>(value)); }
  void Write(std::int64_t value) {
    size_ = Offset(msgpack_forms::PutInteger(Room(msgpack_forms::kMaxHeaderSize), value));
  }
  void Write(std::string_view text) {
    size_ = Offset(msgpack_forms::PutText(Room(msgpack_forms::kMaxHeaderSize + text.size()), text));
  }
  void Write(const std::optional<std::string>& text) {
    if (text) {
      Write(std::string_view(*text));
    } else {
      WriteNil();
    }
  }

  // Everything written, handed over; the writer starts empty again.
  std::vector<std::uint8_t> TakeBytes();

 private:
  // Room for `n` more bytes at the end of what is written.
  std::uint8_t* Room(std::size_t n) {
    if (bytes_.size() - size_ < n) Grow(n);
    return bytes_.data() + size_;
  }
  void Grow(std::size_t n);
  std::size_t Offset(const std::uint8_t* end) const { return static_cast<std::size_t>(end - bytes_.data()); }

  std::vector<std::uint8_t> bytes_;
  std::size_t size_ = 0;
};

}  // namespace qev
