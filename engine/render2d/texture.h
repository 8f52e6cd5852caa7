#pragma once
// Images in memory: RGBA8 pixels, rows from the bottom up (row 0 is the lowest, as sprite rects
// count), decoded from PNG, JPEG or SVG bytes. Textures are shared assets (std::shared_ptr).

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/math.h"

namespace engine {

class Texture {
 public:
  Texture() = default;
  // Transparent black pixels.
  Texture(int width, int height);
  virtual ~Texture() = default;

  int width() const { return width_; }
  int height() const { return height_; }
  // width * height * 4 bytes: r, g, b, a per pixel, the bottom row first.
  const std::vector<std::uint8_t>& pixels() const { return Resident(); }
  // Pixels written in place stay in memory from then on.
  std::vector<std::uint8_t>& mutablePixels();
  // Bumped by MarkChanged after pixels were written in place (video frames), so drawing uploads them again.
  std::uint64_t revision() const { return revision_; }
  void MarkChanged() { ++revision_; }
  // (x, y) from the lower left corner; clear outside the image.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);

  // Pixels that can be made again (an image decoded from a file) may leave memory while nothing
  // shows them: the next access remakes them. `remake` gives width * height * 4 bytes, or nothing.
  using Remake = std::function<std::vector<std::uint8_t>()>;
  void SetRemake(Remake remake) { remake_ = std::move(remake); }
  bool canRelease() const { return static_cast<bool>(remake_); }
  // Frees the pixels of a texture that can remake them; size, name and revision stay.
  void ReleasePixels();
  bool pixelsResident() const { return !released_; }
  // Whether the pixels were made or read since the last call.
  bool TakeAccessed();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The resource path it was loaded from ("" when made in code).
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

 protected:
  void Assign(int width, int height, std::vector<std::uint8_t> pixels);
  // Gives the texture its size with pixels yet to be made by `remake`.
  void AssignPending(int width, int height, Remake remake);

 private:
  std::vector<std::uint8_t>& Resident() const;

  int width_ = 0;
  int height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
  Remake remake_;
  mutable bool released_ = false;
  mutable bool accessed_ = false;
  std::string name_;
  std::string path_;
};

class Texture2D : public Texture {
 public:
  using Texture::Texture;

  // PNG and JPEG images wider or taller than this are refused by their header, before decoding.
  static constexpr int kMaxSide = 4096;

  // Replaces size and pixels with the decoded image. On failure (false) the texture is unchanged.
  bool LoadImage(std::span<const std::uint8_t> bytes);
  bool LoadImage(std::span<const std::uint8_t> bytes, std::string& error);

  // A new texture from PNG, JPEG or SVG bytes; nullptr with `error` set when they are not an image,
  // are too large (see kMaxSide) or there is no memory for the pixels.
  static std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, std::string& error);
  // A texture of a known size whose pixels `remake` makes on their first access.
  static std::shared_ptr<Texture2D> Pending(int width, int height, Remake remake);
};

template <>
struct AssetCodec<Texture> {
  static std::string PathOf(const Texture& texture) { return texture.path(); }
  static std::shared_ptr<Texture> Load(const std::string& path);
};
template <>
struct AssetCodec<Texture2D> {
  static std::string PathOf(const Texture2D& texture) { return texture.path(); }
  static std::shared_ptr<Texture2D> Load(const std::string& path);
};

}  // namespace engine
