#pragma once
// The size a PNG or JPEG file declares in its header, read without decoding any pixel, so that a
// picture too large to hold can be refused before memory is taken for it.

#include <cstdint>
#include <span>

namespace engine {

enum class ImageKind { Other, Png, Jpeg };

struct ImageHeader {
  ImageKind kind = ImageKind::Other;
  // Both 0 when a PNG or JPEG header is cut short or declares no size.
  int width = 0;
  int height = 0;
};

// The kind by the first bytes; for PNG the IHDR chunk's size, for JPEG the first frame header's.
ImageHeader ReadImageHeader(std::span<const std::uint8_t> bytes);

}  // namespace engine
