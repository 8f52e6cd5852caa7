#pragma once
// Engine textures uploaded to one SDL_Renderer, cached by texture identity. A texture whose pixels
// were replaced is uploaded again; entries of textures that are gone are dropped.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class Texture;

namespace render {

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // nullptr (logged once per texture) when the texture is empty or cannot be uploaded.
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture);
  // Drops the entries of textures nothing holds any more, and of those not drawn since the last
  // sweep whose pixels left memory (Texture::ReleasePixels): the copy goes with them.
  void Sweep();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> owner;
    const std::uint8_t* data = nullptr;
    size_t bytes = 0;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    SDL_Texture* sdl = nullptr;
    bool failed = false;
    bool drawn = false;  // since the last sweep
  };
  bool Upload(Entry& entry, const Texture& texture);

  SDL_Renderer* renderer_;
  std::unordered_map<const Texture*, Entry> entries_;
};

}  // namespace render
}  // namespace engine
