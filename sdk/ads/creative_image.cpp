/*
 * Checks whether a creative could be displayed and puts pictures on screen. The byte check and the
 * file check share their rules: the file version recognises a video from its head and hands other
 * content to the byte version. LoadCreativeImage decodes on its own and relies on neither check
 * having run.
 */
#include "sdk/ads/creative_image.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/log.h"
#include "engine/render2d/texture.h"
#include "engine/serial/atomic_file.h"
#include "engine/ui/raw_image.h"
#include "sdk/ads/creative_files.h"

namespace qev {

bool IsShowableCreative(std::span<const std::uint8_t> bytes, std::string& why) {
  if (bytes.size() > creative::kMaxBytes) {
    why = "it is larger than " + std::to_string(creative::kMaxBytes) + " bytes";
    return false;
  }
  // Videos are accepted before the picture test, because Decode handles pictures only. The reason
  // in why is written just on failure.
  if (creative::LooksLikeVideo(bytes)) return true;
  if (!creative::LooksLikeCreative(bytes)) {
    why = "it is no picture or video";
    return false;
  }
  std::string error;
  if (!engine::Texture2D::Decode(bytes, error)) {
    why = "the picture does not decode: " + error;
    return false;
  }
  return true;
}

bool IsShowableCreativeFile(const std::string& path, std::string& why) {
  // A video is left to the player once its size and first bytes fit; a picture is read whole and decoded.
  std::error_code ec;
  // When file_size fails it returns the largest possible value and sets ec, so the branch is not
  // taken.
  if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) <= creative::kMaxBytes && !ec) {
    std::array<std::uint8_t, 12> head{};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // A file shorter than 12 bytes fails the count and goes on to the full read.
    if (in.gcount() == static_cast<std::streamsize>(head.size()) && creative::LooksLikeVideo(head)) return true;
  }
  std::vector<std::uint8_t> bytes;
  // A missing file also arrives here, so that the read supplies the reason.
  const engine::serial::FileResult read = engine::serial::ReadWholeFile(path, bytes, creative::kMaxBytes);
  if (!read.ok()) {
    why = read.error;
    return false;
  }
  return IsShowableCreative(bytes, why);
}

std::shared_ptr<engine::Texture2D> LoadCreativeImage(const std::string& path, engine::RawImage& image) {
  std::vector<std::uint8_t> bytes;
  const engine::serial::FileResult read = engine::serial::ReadWholeFile(path, bytes, creative::kMaxBytes);
  if (!read.ok()) {
    engine::Debug::LogError("[AdInhouse] Cannot read the creative " + path + ": " + read.error);
    return nullptr;
  }
  // The 2 by 2 size is a placeholder that LoadImage replaces. The image is touched only after
  // decoding succeeds, so a failure leaves it showing what it had.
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
