#pragma once
// The MessagePack forms the SDK writes, in their shortest forms, put straight into memory the caller
// has sized: each Put function writes at `at` and returns the end of what it wrote. Short texts, the
// bulk of every body, are copied inline rather than through a library call.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qev::msgpack_forms {

// The most any header (array, text, integer) takes.
inline constexpr std::size_t kMaxHeaderSize = 9;

constexpr std::size_t ArrayHeaderSize(std::size_t count) { return count < 16 ? 1 : count < 65536 ? 3 : 5; }
constexpr std::size_t TextHeaderSize(std::size_t length) {
  return length < 32 ? 1 : length < 256 ? 2 : length < 65536 ? 3 : 5;
}
constexpr std::size_t TextSize(std::string_view text) { return TextHeaderSize(text.size()) + text.size(); }

inline std::uint8_t* PutBigEndian16(std::uint8_t* at, std::uint64_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 8);
  at[1] = static_cast<std::uint8_t>(value);
  return at + 2;
}
inline std::uint8_t* PutBigEndian32(std::uint8_t* at, std::uint64_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  return PutBigEndian16(at + 2, value);
}
inline std::uint8_t* PutBigEndian64(std::uint8_t* at, std::uint64_t value) {
  return PutBigEndian32(PutBigEndian32(at, value >> 32), value);
}

// Copies n bytes; up to 32 with a few overlapping fixed-size moves.
inline std::uint8_t* PutBytes(std::uint8_t* at, const char* from, std::size_t n) {
  const auto move = [](std::uint8_t* to, const char* source, auto word) {
    std::memcpy(&word, source, sizeof word);
    std::memcpy(to, &word, sizeof word);
  };
  if (n > 32) {
    std::memcpy(at, from, n);
  } else if (n >= 16) {
    struct Block {
      std::uint64_t a, b;
    };
    move(at, from, Block{});
    move(at + n - 16, from + n - 16, Block{});
  } else if (n >= 8) {
    move(at, from, std::uint64_t{});
    move(at + n - 8, from + n - 8, std::uint64_t{});
  } else if (n >= 4) {
    move(at, from, std::uint32_t{});
    move(at + n - 4, from + n - 4, std::uint32_t{});
  } else if (n > 0) {
    at[0] = static_cast<std::uint8_t>(from[0]);
    at[n / 2] = static_cast<std::uint8_t>(from[n / 2]);
    at[n - 1] = static_cast<std::uint8_t>(from[n - 1]);
  }
  return at + n;
}

inline std::uint8_t* PutNil(std::uint8_t* at) {
  *at = 0xc0;
  return at + 1;
}

inline std::uint8_t* PutArrayHeader(std::uint8_t* at, std::size_t count) {
  if (count < 16) {
    *at = static_cast<std::uint8_t>(0x90 | count);
    return at + 1;
  }
  if (count < 65536) {
    *at = 0xdc;
    return PutBigEndian16(at + 1, count);
  }
  *at = 0xdd;
  return PutBigEndian32(at + 1, count);
}

inline std::uint8_t* PutText(std::uint8_t* at, std::string_view text) {
  const std::size_t length = text.size();
  if (length < 32) {
    *at++ = static_cast<std::uint8_t>(0xa0 | length);
  } else if (length < 256) {
    at[0] = 0xd9;
    at[1] = static_cast<std::uint8_t>(length);
    at += 2;
  } else if (length < 65536) {
    *at = 0xda;
    at = PutBigEndian16(at + 1, length);
  } else {
    *at = 0xdb;
    at = PutBigEndian32(at + 1, length);
  }
  return PutBytes(at, text.data(), length);
}

// Positive fixint or the smallest unsigned form for a value of at least 0; negative fixint or the
// smallest signed form below 0.
inline std::uint8_t* PutInteger(std::uint8_t* at, std::int64_t value) {
  if (value >= 0) {
    const auto u = static_cast<std::uint64_t>(value);
    if (u < 128) {
      *at = static_cast<std::uint8_t>(u);
      return at + 1;
    }
    if (u < 256) {
      at[0] = 0xcc;
      at[1] = static_cast<std::uint8_t>(u);
      return at + 2;
    }
    if (u < 65536) {
      *at = 0xcd;
      return PutBigEndian16(at + 1, u);
    }
    if (u < 4294967296ULL) {
      *at = 0xce;
      return PutBigEndian32(at + 1, u);
    }
    *at = 0xcf;
    return PutBigEndian64(at + 1, u);
  }
  const auto bits = static_cast<std::uint64_t>(value);
  if (value >= -32) {
    *at = static_cast<std::uint8_t>(bits);
    return at + 1;
  }
  if (value >= -128) {
    at[0] = 0xd0;
    at[1] = static_cast<std::uint8_t>(bits);
    return at + 2;
  }
  if (value >= -32768) {
    *at = 0xd1;
    return PutBigEndian16(at + 1, bits);
  }
  if (value >= -2147483648LL) {
    *at = 0xd2;
    return PutBigEndian32(at + 1, bits);
  }
  *at = 0xd3;
  return PutBigEndian64(at + 1, bits);
}

}  // namespace qev::msgpack_forms
