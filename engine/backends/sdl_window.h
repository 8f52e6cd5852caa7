#pragma once
// The desktop window: a phone-shaped (9:16) game area letterboxed in a resizable window, drawn by
// the scene renderer. Its events feed the engine: the left mouse button is finger 0, touches are
// further fingers, keys and typed text go to Input; minimising pauses, restoring resumes, focus
// changes reach Engine::Focus, and closing asks to quit. SDL's video stays up once a window was
// opened (SDL_Quit ends it).

#include <SDL2/SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/backends/scene_renderer.h"
#include "engine/core/math.h"

namespace engine {

namespace sdl {
// The largest 9:16 rectangle centred in an output of that size.
SDL_Rect Letterbox(int outputWidth, int outputHeight);
// A window point (y down) as a screen point of the game area (pixels, origin lower left), kept inside it.
Vector2 ToScreenPoint(Vector2 windowPoint, Vector2 windowSize, Vector2 outputSize, const SDL_Rect& area);
}  // namespace sdl

class SdlWindow {
 public:
  struct Options {
    std::string title;  // the product name when empty
    int width = 450;
    int height = 800;
  };
  // nullptr with `error` set when no window can be opened (no display).
  static std::unique_ptr<SdlWindow> Open(const Options& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Handles the waiting events. False once the window was closed.
  bool PumpEvents();
  bool closeRequested() const { return closeRequested_; }
  bool minimized() const { return minimized_; }

  // Fits the game area to the window (the engine's Screen follows) and draws the scene into it.
  void Render();
  void Present();
  // The game area as last drawn.
  bool SavePng(const std::filesystem::path& file, std::string& error) const;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SceneRenderer& scene() { return *scene_; }
  const SDL_Rect& area() const { return area_; }

 private:
  SdlWindow() = default;
  void Layout();
  void Handle(const SDL_Event& e);
  void HandleWindow(const SDL_WindowEvent& e);
  Vector2 FromWindow(float x, float y) const;
  int FingerFor(SDL_FingerID id, bool create);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SceneRenderer> scene_;
  SDL_Rect area_{0, 0, 0, 0};
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool mouseDown_ = false;
  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
