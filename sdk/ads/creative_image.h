#pragma once
// Creative pictures: whether a creative would display, checked before it counts as ready, and
// loading one into a raw image (a new texture that takes the picture's size).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace engine {
class RawImage;
class Texture2D;
}  // namespace engine

namespace qev {

// At most creative::kMaxBytes, and a video by its first bytes or a picture that decodes (within
// the texture's size limit). False with the reason otherwise.
bool IsShowableCreative(std::span<const std::uint8_t> bytes, std::string& why);
// The same for the file at path (a video's file is read only as far as its first bytes).
bool IsShowableCreativeFile(const std::string& path, std::string& why);

// The texture now shown, or null (logged) when the file cannot be read or is no picture.
std::shared_ptr<engine::Texture2D> LoadCreativeImage(const std::string& path, engine::RawImage& image);

}  // namespace qev
