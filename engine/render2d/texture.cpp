/*
 * Decodes images into RGBA8 pixels and lets textures drop those pixels and make them again. Decode
 * checks the declared size, has SDL_image decode the bytes, then converts and flips the rows into
 * a new texture, whose pixels LoadImage takes over. Pixel reads and in-place writes go through
 * Resident, which calls the remake function if the storage was released. Writing in place or
 * assigning new pixels discards that function, so the pixels then stay in memory.
 */
#include "engine/render2d/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

#include "engine/render2d/image_header.h"

#include "engine/core/log.h"

namespace engine {

namespace {

void InitDecoders() {
  static std::once_flag once;
  // Makes concurrent first decodes wait until one of them has set up the library.
  std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// PNG and JPEG are refused before decoding when their header declares more than the limit a side
// (or cannot be read); other kinds are left to the decoder.
bool FitsSizeLimit(std::span<const std::uint8_t> bytes, std::string& error) {
  const ImageHeader header = ReadImageHeader(bytes);
  if (header.kind == ImageKind::Other) return true;
  // The header reader sets both sides or neither, so the width alone tells.
  if (header.width == 0) {
    error = "the image header declares no size";
    return false;
  }
  if (header.width > Texture2D::kMaxSide || header.height > Texture2D::kMaxSide) {
    error = "the image is " + std::to_string(header.width) + "x" + std::to_string(header.height) + ", more than " +
            std::to_string(Texture2D::kMaxSide) + " pixels a side";
    return false;
  }
  return true;
}

// Adding 0.5 rounds to the nearest byte instead of down: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

}  // namespace

Texture::Texture(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  Assign(width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0));
}

void Texture::Assign(int width, int height, std::vector<std::uint8_t> pixels) {
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  // The old remake function would bring back the previous image.
  remake_ = nullptr;
  released_ = false;
  accessed_ = true;
  ++revision_;
}

Color Texture::GetPixel(int x, int y) const {
  // Tested before Resident, so a point outside never makes released pixels come back.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  const std::uint8_t* p = &Resident()[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // In an image 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The revision stays as
  // it is; MarkChanged announces the write.
  std::uint8_t* p = &mutablePixels()[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
  p[0] = ToByte(color.r);
  p[1] = ToByte(color.g);
  p[2] = ToByte(color.b);
  p[3] = ToByte(color.a);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes) {
  std::string error;
  return LoadImage(bytes, error);
}

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes, std::string& error) {
  auto decoded = Decode(bytes, error);
  if (!decoded) return false;
  Assign(decoded->width(), decoded->height(), std::move(decoded->mutablePixels()));
  return true;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.empty()) {
    error = "no image data";
    return nullptr;
  }
  if (!FitsSizeLimit(bytes, error)) return nullptr;
  InitDecoders();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  // The 1 has SDL_image close rw, also when loading fails.
  const Surface surface(IMG_Load_RW(rw, 1));
  if (!surface) {
    error = IMG_GetError();
    if (error.empty()) error = "not an image";
    return nullptr;
  }
  const Surface rgba(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) {
    error = SDL_GetError();
    return nullptr;
  }
  const int w = rgba->w, h = rgba->h;
  const size_t row = static_cast<size_t>(w) * 4;
  try {
    // Allocated before the lock, so bad_alloc here cannot leave the surface locked.
    std::vector<std::uint8_t> pixels(row * static_cast<size_t>(h));
    SDL_LockSurface(rgba.get());
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int y = 0; y < h; ++y) {
      // SDL stores the top row first, this class stores it last: with h = 3, source row 0 goes to
      // row 2. Source rows are pitch bytes apart, which can be more than row because of padding.
      std::memcpy(&pixels[static_cast<size_t>(h - 1 - y) * row], src + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch), row);
    }
    SDL_UnlockSurface(rgba.get());
    auto texture = std::make_shared<Texture2D>();
    texture->Assign(w, h, std::move(pixels));
    return texture;
  } catch (const std::bad_alloc&) {
    error = "no memory for a " + std::to_string(w) + "x" + std::to_string(h) + " image";
    return nullptr;
  }
}

// ---- pixels that leave memory and come back ----

void Texture::AssignPending(int width, int height, Remake remake) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  std::vector<std::uint8_t>().swap(pixels_);
  // Must be callable, since the first access calls it without a check.
  remake_ = std::move(remake);
  released_ = true;
  ++revision_;
}

void Texture::ReleasePixels() {
  // Without a remake function the pixels could not be restored, so they stay. The revision is not
  // bumped below, as the same image is expected back.
  if (!remake_ || released_) return;
  std::vector<std::uint8_t>().swap(pixels_);  // frees the storage, as clear() would not
  released_ = true;
}

bool Texture::TakeAccessed() {
  const bool was = accessed_;
  accessed_ = false;
  return was;
}

std::vector<std::uint8_t>& Texture::mutablePixels() {
  // Comes first because Resident may still need remake_, which the next line drops.
  std::vector<std::uint8_t>& pixels = Resident();
  remake_ = nullptr;  // no longer what the file holds
  return pixels;
}

std::vector<std::uint8_t>& Texture::Resident() const {
  accessed_ = true;
  if (released_) {
    released_ = false;
    pixels_ = remake_();
    const size_t expected = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    if (pixels_.size() != expected) {
      Debug::LogError("[Texture] the pixels of \"" + name_ + "\" could not be made again; it shows transparent");
      // Keeps the storage as large as width_ and height_ promise, so indexing stays in range.
      // remake_ is kept, so a later release and access tries it again.
      pixels_.assign(expected, 0);
    }
  }
  return pixels_;
}

std::shared_ptr<Texture2D> Texture2D::Pending(int width, int height, Remake remake) {
  auto texture = std::make_shared<Texture2D>();
  texture->AssignPending(width, height, std::move(remake));
  return texture;
}

}  // namespace engine
