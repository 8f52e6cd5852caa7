#include "engine/render2d/image_header.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}
int BigEndian16(const std::uint8_t* p) { return (p[0] << 8) | p[1]; }

void SetSize(ImageHeader& header, std::uint32_t width, std::uint32_t height) {
  // PNG allows up to 2^31 - 1 a side; anything beyond reads as unreadable.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) return;
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(height);
}

void ReadPng(std::span<const std::uint8_t> bytes, ImageHeader& header) {
  // Signature (8), then the first chunk: length 13, type "IHDR", width, height.
  if (bytes.size() < 24 || BigEndian32(&bytes[8]) != 13 || std::memcmp(&bytes[12], "IHDR", 4) != 0) return;
  SetSize(header, BigEndian32(&bytes[16]), BigEndian32(&bytes[20]));
}

bool IsFrameMarker(std::uint8_t marker) {
  // SOF0 to SOF15, without DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

void ReadJpeg(std::span<const std::uint8_t> bytes, ImageHeader& header) {
  size_t at = 2;
  while (at + 4 <= bytes.size()) {
    if (bytes[at] != 0xff) return;
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    // Markers without a length: TEM, RST0 to RST7, SOI; EOI or SOS before a frame header ends the search.
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {
      at += 2;
      continue;
    }
    if (marker == 0xd9 || marker == 0xda) return;
    const size_t length = static_cast<size_t>(BigEndian16(&bytes[at + 2]));
    if (length < 2) return;
    if (IsFrameMarker(marker)) {
      // Length (2), precision (1), height (2), width (2).
      if (length < 7 || at + 9 > bytes.size()) return;
      SetSize(header, static_cast<std::uint32_t>(BigEndian16(&bytes[at + 7])), static_cast<std::uint32_t>(BigEndian16(&bytes[at + 5])));
      return;
    }
    at += 2 + length;
  }
}

}  // namespace

ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  ImageHeader header;
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
    header.kind = ImageKind::Png;
    ReadPng(bytes, header);
  } else if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff) {
    header.kind = ImageKind::Jpeg;
    ReadJpeg(bytes, header);
  }
  return header;
}

}  // namespace engine
