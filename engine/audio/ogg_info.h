#pragma once
// The layout and length of an Ogg Vorbis or Opus stream, read from its pages without decoding.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct OggInfo {
  int channels = 0;
  int frequency = 0;
  std::int64_t samples = 0;  // frames
};

// Nothing (with `error` set) when the bytes are no Vorbis or Opus stream.
std::optional<OggInfo> ReadOggInfo(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
