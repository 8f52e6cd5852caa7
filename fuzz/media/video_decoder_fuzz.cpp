// Video files as downloaded creatives: the container and the decoder must end in an error, never
// in a crash or an endless loop, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render2d/texture.h"
#include "engine/video/video_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  engine::VideoDecoder decoder;
  if (!decoder.OpenMemory(std::span<const std::uint8_t>(data, size))) return 0;
  if (decoder.width() <= 0 || decoder.height() <= 0 || decoder.width() > engine::VideoDecoder::kMaxSide) __builtin_trap();
  engine::Texture2D texture(64, 36);
  for (int frames = 0; frames < 64 && decoder.Next(); ++frames) decoder.CopyTo(texture);
  return 0;
}
