#pragma once
// Writes MessagePack values in their shortest forms (msgpack-cxx packer over a growing buffer).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <msgpack.hpp>

namespace qev {

class MessagePackWriter {
 public:
  explicit MessagePackWriter(msgpack::sbuffer& buffer) : packer_(buffer) {}

  void WriteNil() { packer_.pack_nil(); }
  void WriteArrayHeader(std::uint32_t count) { packer_.pack_array(count); }
  void Write(bool value) {
    if (value) {
      packer_.pack_true();
    } else {
      packer_.pack_false();
    }
  }
  void Write(std::int32_t value) { packer_.pack_int32(value); }
  void Write(std::int64_t value) { packer_.pack_int64(value); }
  void Write(std::string_view text) {
    packer_.pack_str(static_cast<std::uint32_t>(text.size()));
    packer_.pack_str_body(text.data(), static_cast<std::uint32_t>(text.size()));
  }
  void Write(const std::optional<std::string>& text) {
    if (text) {
      Write(std::string_view(*text));
    } else {
      WriteNil();
    }
  }

 private:
  msgpack::packer<msgpack::sbuffer> packer_;
};

}  // namespace qev
