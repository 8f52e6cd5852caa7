#pragma once
// Loads a creative picture file into a raw image (a new texture that takes the picture's size).

#include <memory>
#include <string>

namespace engine {
class RawImage;
class Texture2D;
}  // namespace engine

namespace qev {

// The texture now shown, or null (logged) when the file cannot be read or is no picture.
std::shared_ptr<engine::Texture2D> LoadCreativeImage(const std::string& path, engine::RawImage& image);

}  // namespace qev
