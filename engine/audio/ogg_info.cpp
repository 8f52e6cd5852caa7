/*
 * Walks an Ogg file page by page and derives its length from the page headers. The first page
 * gives the codec and layout and fixes the serial number of the stream being measured. Later pages
 * with that serial update lastGranule, whose final value yields the frame count. A truncated or
 * foreign tail ends the walk, and the pages before it still count.
 */
#include "engine/audio/ogg_info.h"

#include <cstring>

namespace engine {

namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24); }
std::uint64_t Le64(const std::uint8_t* p) { return Le32(p) | (static_cast<std::uint64_t>(Le32(p + 4)) << 32); }

}  // namespace

std::optional<OggInfo> ReadOggInfo(std::span<const std::uint8_t> bytes, std::string& error) {
  enum class Codec { Unknown, Vorbis, Opus } codec = Codec::Unknown;
  OggInfo info;
  std::uint32_t serial = 0;
  std::int64_t lastGranule = -1;
  int preSkip = 0;
  size_t pos = 0;
  bool first = true;
  // A page header has 27 fixed bytes, then a segment table whose length is in byte 26.
  while (pos + 27 <= bytes.size()) {
    const std::uint8_t* page = bytes.data() + pos;
    if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
      if (first) {
        error = "not an Ogg stream";
        return std::nullopt;
      }
      break;  // trailing bytes
    }
    const size_t segments = page[26];
    if (pos + 27 + segments > bytes.size()) break;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += page[27 + i];
    const size_t bodyStart = pos + 27 + segments;
    if (bodyStart + body > bytes.size()) break;  // cut short: the pages read so far count
    const std::uint8_t* data = bytes.data() + bodyStart;
    const std::uint32_t pageSerial = Le32(page + 14);
    if (first) {
      serial = pageSerial;
      if (body >= 16 && data[0] == 1 && std::memcmp(data + 1, "vorbis", 6) == 0) {
        codec = Codec::Vorbis;
        info.channels = data[11];
        info.frequency = static_cast<int>(Le32(data + 12));
      } else if (body >= 19 && std::memcmp(data, "OpusHead", 8) == 0) {
        codec = Codec::Opus;
        info.channels = data[9];
        preSkip = data[10] | (data[11] << 8);
        // Opus granule positions count at 48 kHz whatever the rate of the original recording.
        info.frequency = 48000;
      } else {
        error = "the Ogg stream holds neither Vorbis nor Opus";
        return std::nullopt;
      }
      first = false;
    } else if (pageSerial == serial) {
      const std::uint64_t granule = Le64(page + 6);
      // All ones means no packet ends on this page. The upper limit keeps the value well inside
      // int64_t.
      if (granule != UINT64_MAX && granule < (std::uint64_t{1} << 62)) lastGranule = static_cast<std::int64_t>(granule);
    }
    pos = bodyStart + body;
  }
  if (first) {
    error = "not an Ogg stream";
    return std::nullopt;
  }
  if (info.channels <= 0 || info.frequency <= 0) {
    error = "the Ogg stream's header is invalid";
    return std::nullopt;
  }
  if (lastGranule < 0) {
    error = "the Ogg stream holds no audio";
    return std::nullopt;
  }
  // Opus playback drops the first preSkip frames: a last granule of 48312 with a pre-skip of 312
  // leaves 48000, one second.
  info.samples = codec == Codec::Opus ? std::max<std::int64_t>(lastGranule - preSkip, 0) : lastGranule;
  return info;
}

}  // namespace engine
