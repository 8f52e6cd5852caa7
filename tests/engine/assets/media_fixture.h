/*
 * Builds small WAV, PNG and JPEG files in code, so that tests need no stored binary media. The WAV
 * bytes are assembled in memory field by field and reach the disk through the same raw writer that
 * text files use, while images go through an SDL surface. The folder class redirects the engine's
 * asset root in its constructor and restores it in its destructor, so files written under it are
 * found by asset loads only while the object lives.
 */
#pragma once
// Tiny media files written by tests: WAV files from a header written by hand, PNG and JPEG files
// through SDL_image, and a temporary assets folder.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/prefab.h"

namespace engine::testing {

// Appends the low bytes of v, lowest first, and drops the higher ones: 8000 (0x1F40) in 2 bytes
// gives 0x40, 0x1F.
inline void PutLe(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A PCM WAV file of silence.
inline std::vector<std::uint8_t> WavBytes(int frequency, int channels, int bits, int frames) {
  // 800 mono frames of 16 bits take 800 * 1 * 2 = 1600 bytes. The division needs bits to be a
  // multiple of 8.
  const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * (bits / 8));
  std::vector<std::uint8_t> w;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The RIFF size leaves out its own tag and size field, so the 44 header bytes count as 36.
  PutLe(w, 36 + dataSize, 4);
  tag("WAVE");
  tag("fmt ");
  PutLe(w, 16, 4);
  PutLe(w, 1, 2);  // PCM
  PutLe(w, static_cast<std::uint64_t>(channels), 2);
  PutLe(w, static_cast<std::uint64_t>(frequency), 4);
  PutLe(w, static_cast<std::uint64_t>(frequency * channels * bits / 8), 4);
  PutLe(w, static_cast<std::uint64_t>(channels * bits / 8), 2);
  PutLe(w, static_cast<std::uint64_t>(bits), 2);
  tag("data");
  PutLe(w, dataSize, 4);
  // 8-bit PCM is unsigned with its midpoint at 128, while 16-bit PCM is signed, so silence
  // differs.
  w.resize(w.size() + dataSize, bits == 8 ? 128 : 0);
  return w;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  WriteFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A file that cannot be opened yields an empty vector, not an error.
inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An image whose pixel (x, y), counted from the top left as image files store them, is colour(x, y).
inline void WriteImage(const std::filesystem::path& path, int width, int height, const std::function<Color(int, int)>& colour,
                       bool jpeg = false) {
  std::filesystem::create_directories(path.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Color c = colour(x, y);
      // Rows are stepped by pitch because SDL may pad them. RGBA32 names the byte order, so p[0]
      // is red on either endianness.
      auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p[0] = static_cast<std::uint8_t>(c.r * 255);
      p[1] = static_cast<std::uint8_t>(c.g * 255);
      p[2] = static_cast<std::uint8_t>(c.b * 255);
      p[3] = static_cast<std::uint8_t>(c.a * 255);
    }
  }
  int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 95) : IMG_SavePNG(s, path.c_str());
  // Freed before the check, because a failing ASSERT returns from the function at once.
  SDL_FreeSurface(s);
  ASSERT_EQ(rc, 0) << IMG_GetError();
}

// Points the assets folder at a fresh temporary folder while it lives.
class TempAssets {
 public:
  TempAssets() {
    previous_ = AssetFiles::root();
    std::random_device rd;
    root_ = std::filesystem::temp_directory_path() / ("oneline-assets-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(root_);
    AssetFiles::SetRoot(root_);
  }
  ~TempAssets() {
    // The root is put back before the folder goes. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    AssetFiles::SetRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(const std::string& relative) const { return root_ / relative; }

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace engine::testing
