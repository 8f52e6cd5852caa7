#pragma once
// A headless drawing target: an RGBA surface drawn by SDL's software renderer, no display needed.
// Creating one sets the engine's Screen to its size.

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/scene_renderer.h"
#include "engine/core/math.h"

namespace engine {

class OffscreenTarget {
 public:
  // nullptr with `error` set when the surface or its renderer cannot be made.
  static std::unique_ptr<OffscreenTarget> Create(int width, int height, std::string& error);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  SceneRenderer& scene() { return *scene_; }
  SDL_Renderer* renderer() const { return renderer_; }

  // Draws the scene as it is now.
  void Render();
  bool SavePng(const std::filesystem::path& file, std::string& error) const;
  // A drawn pixel, (x, y) from the lower left corner as screen points count; clear outside.
  Color GetPixel(int x, int y) const;

 private:
  OffscreenTarget() = default;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
};

}  // namespace engine
