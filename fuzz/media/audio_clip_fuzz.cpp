// Audio files as shipped or swapped in: WAV through SDL and Ogg pages through our own reader.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string error;
  auto clip = engine::AudioClip::Decode(std::span<const std::uint8_t>(data, size), "fuzz", error);
  if (clip && (clip->samples() < 0 || clip->channels() <= 0 || clip->frequency() <= 0)) __builtin_trap();
  return 0;
}
