#pragma once
// Spells out binary object streams byte by byte for the tests: record codes, little-endian
// integers and length-prefixed strings, so expected streams read like the format's tables.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine::serial::testing {

class Bytes {
 public:
  Bytes& u8(std::uint8_t v) {
    data_.push_back(v);
    return *this;
  }
  Bytes& u8s(std::initializer_list<std::uint8_t> vs) {
    data_.insert(data_.end(), vs);
    return *this;
  }
  Bytes& i32(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) data_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
    return *this;
  }
  Bytes& f32(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return i32(static_cast<std::int32_t>(u));
  }
  // Length-prefixed string; lengths below 128 take one byte.
  Bytes& str(std::string_view s) {
    auto n = static_cast<std::uint32_t>(s.size());
    while (n >= 0x80) {
      data_.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    data_.push_back(static_cast<std::uint8_t>(n));
    data_.insert(data_.end(), s.begin(), s.end());
    return *this;
  }
  // Stream header with root id and header id -1, version 1.0.
  Bytes& header(std::int32_t root) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
  Bytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
  Bytes& string(std::int32_t id, std::string_view text) { return u8(6).i32(id).str(text); }
  Bytes& ref(std::int32_t id) { return u8(9).i32(id); }
  Bytes& null() { return u8(10); }
  Bytes& end() { return u8(11); }

  const std::vector<std::uint8_t>& data() const { return data_; }
  operator const std::vector<std::uint8_t>&() const { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

}  // namespace engine::serial::testing
