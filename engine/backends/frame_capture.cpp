/*
 * Copies the renderer's current viewport into a new surface that the caller must free, and writes
 * PNG files through that same copy. Failures come back as null or false with the reason in
 * `error`, which stays untouched on success.
 */
#include "engine/backends/frame_capture.h"

#include <SDL2/SDL_image.h>

namespace engine::render {

SDL_Surface* ReadViewport(SDL_Renderer* renderer, std::string& error) {
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer, &viewport);
  if (viewport.w <= 0 || viewport.h <= 0) {
    error = "the picture is empty";
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, viewport.w, viewport.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    error = SDL_GetError();
    return nullptr;
  }
  // Without a rectangle SDL reads the whole viewport, so the surface has to have exactly the
  // viewport's size.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) != 0) {
    error = std::string("cannot read the picture: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

bool SaveViewportPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error) {
  SDL_Surface* surface = ReadViewport(renderer, error);
  if (!surface) return false;
  const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
  if (!ok) error = "cannot write " + file.string() + ": " + IMG_GetError();
  SDL_FreeSurface(surface);
  return ok;
}

}  // namespace engine::render
