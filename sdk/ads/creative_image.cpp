#include "sdk/ads/creative_image.h"

#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/render2d/texture.h"
#include "engine/serial/atomic_file.h"
#include "engine/ui/raw_image.h"

namespace qev {

std::shared_ptr<engine::Texture2D> LoadCreativeImage(const std::string& path, engine::RawImage& image) {
  std::vector<std::uint8_t> bytes;
  const engine::serial::FileResult read = engine::serial::ReadWholeFile(path, bytes);
  if (!read.ok()) {
    engine::Debug::LogError("[AdInhouse] Cannot read the creative " + path + ": " + read.error);
    return nullptr;
  }
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  std::string error;
  if (!texture->LoadImage(bytes, error)) {
    engine::Debug::LogError("[AdInhouse] The creative " + path + " is no picture: " + error);
    return nullptr;
  }
  texture->SetName("AdCreative");
  image.SetTexture(texture);
  return texture;
}

}  // namespace qev
