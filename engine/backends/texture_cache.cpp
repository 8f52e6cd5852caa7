/*
 * Keeps one SDL texture per engine texture and refreshes it lazily while drawing. Get finds or
 * makes the entry, compares the remembered pixel state with the present one and calls Upload only
 * when they differ. Sweep then judges entries by what Get marked as drawn since the previous
 * sweep. Entries own their SDL handles without a destructor, so code that drops an entry must
 * destroy the handle first.
 */
#include "engine/backends/texture_cache.h"

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render2d/texture.h"

namespace engine::render {

// Must run before SDL_DestroyRenderer, which frees the renderer's textures itself.
TextureCache::~TextureCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
  }
}

SDL_Texture* TextureCache::Get(const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  Entry& entry = entries_[texture.get()];
  if (entry.owner.lock() != texture) {
    // A new texture, or another one at the address of a texture that is gone.
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
    entry = Entry{};
    entry.owner = texture;
  }
  entry.drawn = true;
  const auto& pixels = texture->pixels();
  const bool changed = entry.data != pixels.data() || entry.bytes != pixels.size() || entry.width != texture->width() ||
                       entry.height != texture->height() ||
                       entry.revision != texture->revision();
  // Upload records the pixel state even when it fails, so an unchanged bad texture gives nullptr
  // below without a new attempt at each draw.
  if (changed && !Upload(entry, *texture)) return nullptr;
  return entry.failed ? nullptr : entry.sdl;
}

bool TextureCache::Upload(Entry& entry, const Texture& texture) {
  const int w = texture.width(), h = texture.height();
  const auto& pixels = texture.pixels();
  entry.data = pixels.data();
  entry.bytes = pixels.size();
  entry.revision = texture.revision();
  // Compared before the new size is stored; a static SDL texture cannot change size and has to be
  // made again.
  const bool resized = entry.width != w || entry.height != h;
  entry.width = w;
  entry.height = h;
  const size_t row = static_cast<size_t>(w) * 4;
  if (w <= 0 || h <= 0 || pixels.size() < row * static_cast<size_t>(h)) {
    if (entry.sdl) SDL_DestroyTexture(entry.sdl);
    entry.sdl = nullptr;
    entry.failed = true;
    return false;
  }
  if (resized && entry.sdl) {
    SDL_DestroyTexture(entry.sdl);
    entry.sdl = nullptr;
  }
  if (!entry.sdl) {
    entry.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!entry.sdl) {
      if (!entry.failed) {
        Debug::LogError("[Renderer] cannot upload the texture \"" + texture.name() + "\" (" + std::to_string(w) + "x" +
                        std::to_string(h) + "): " + SDL_GetError());
      }
      entry.failed = true;
      return false;
    }
    SDL_SetTextureBlendMode(entry.sdl, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.sdl, SDL_ScaleModeLinear);
  }
  // Engine rows run from the bottom up, SDL rows from the top down.
  std::vector<std::uint8_t> flipped(row * static_cast<size_t>(h));
  // With h = 3, engine row 0 lands in SDL row 2 and row 2 in row 0.
  for (int y = 0; y < h; ++y) {
    std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], &pixels[static_cast<size_t>(y) * row], row);
  }
  SDL_UpdateTexture(entry.sdl, nullptr, flipped.data(), static_cast<int>(row));
  entry.failed = false;
  return true;
}

void TextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& entry = it->second;
    const auto owner = entry.owner.lock();
    // A texture that still has its pixels keeps its copy even when undrawn.
    if (!owner || (!entry.drawn && !owner->pixelsResident())) {
      if (entry.sdl) SDL_DestroyTexture(entry.sdl);
      it = entries_.erase(it);
    } else {
      entry.drawn = false;
      ++it;
    }
  }
}

}  // namespace engine::render
