#pragma once
// Byte helpers for the wire tests: hex text to bytes and back, and MessagePack headers written from the
// format's public description.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qev::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Hex(std::string_view text) {
  Bytes out;
  int high = -1;
  for (char c : text) {
    int v = -1;
    if (c >= '0' && c <= '9') v = c - '0';
    if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    if (v < 0) continue;
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<std::uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

inline std::string ToHex(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i) out.push_back(' ');
    out.push_back(kDigits[bytes[i] >> 4]);
    out.push_back(kDigits[bytes[i] & 15]);
  }
  return out;
}

inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// fixstr for up to 31 bytes (enough for the texts these tests build by hand).
inline Bytes FixStr(std::string_view text) {
  Bytes out{static_cast<std::uint8_t>(0xa0 | text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// fixstr, or str 8 from 32 to 255 bytes.
inline Bytes Str(std::string_view text) {
  Bytes out = text.size() < 32 ? Bytes{static_cast<std::uint8_t>(0xa0 | text.size())}
                               : Bytes{0xd9, static_cast<std::uint8_t>(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

// A text of `length` bytes, no two neighbours alike, so a byte copied to the wrong place shows.
inline std::string Varied(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('!' + (i * 7 + length) % 90));
  return text;
}

inline Bytes ArrayHeader(std::size_t count) {
  if (count < 16) return {static_cast<std::uint8_t>(0x90 | count)};
  return {0xdc, static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count & 0xff)};
}

inline std::span<const std::uint8_t> Span(const Bytes& bytes) { return {bytes.data(), bytes.size()}; }

}  // namespace qev::test
