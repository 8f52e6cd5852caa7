/*
 * Stacks a surface, a software renderer drawing into it and a SceneRenderer using that renderer,
 * then draws frames, saves them and reads single pixels. Each layer points at the one below, so
 * they are made from the surface up and destroyed in the opposite order. Pixels come straight from
 * the surface and show what the last Render left there.
 */
#include "engine/backends/offscreen_target.h"

#include <cstring>

#include "engine/backends/frame_capture.h"
#include "engine/core/application.h"

namespace engine {

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "the picture size must be positive";
    return nullptr;
  }
  std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
  target->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!target->surface_) {
    error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
    return nullptr;
  }
  target->renderer_ = SDL_CreateSoftwareRenderer(target->surface_);
  if (!target->renderer_) {
    error = std::string("cannot make a software renderer: ") + SDL_GetError();
    return nullptr;
  }
  // The scene's mappings take their size from Screen, which must match the surface.
  Screen::SetSize(width, height, Screen::dpi());
  target->scene_ = std::make_unique<SceneRenderer>(target->renderer_);
  return target;
}

OffscreenTarget::~OffscreenTarget() {
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Render() {
  scene_->Draw();
  // Presenting flushes SDL's queued commands, so the surface then holds the finished picture.
  SDL_RenderPresent(renderer_);
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file, std::string& error) const {
  return render::SaveViewportPng(renderer_, file, error);
}

Color OffscreenTarget::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
  SDL_LockSurface(surface_);
  // Rows are stored top down: at height 100, y = 0 reads row 99.
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + static_cast<size_t>(surface_->h - 1 - y) * static_cast<size_t>(surface_->pitch);
  Uint32 value = 0;
  std::memcpy(&value, row + static_cast<size_t>(x) * 4, sizeof value);
  SDL_UnlockSurface(surface_);
  Uint8 r, g, b, a;
  SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
