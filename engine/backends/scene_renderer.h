#pragma once
// Draws the live scene into an SDL_Renderer's viewport, which has the engine's Screen size.
// Order: world renderers (sprites, lines, animated figures) and camera canvases by sorting order,
// then hierarchy order, through the main camera; then overlay canvases by sorting order, then
// hierarchy order: the canvases' order is the one the pointer hits them in (engine/ui/canvas_order.h).
// Inside a canvas: hierarchy order, with canvas-group alpha and RectMask2D clipping.
// Animated figures show the sprite of their track 0 frame; a figure beside a sprite renderer
// shows it in the renderer's place.
// The same code draws into a window and, headless, into an offscreen surface.

#include <SDL2/SDL.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/draw_geometry.h"
#include "engine/backends/text_cache.h"
#include "engine/backends/texture_cache.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class Component;
class Sprite;
class Transform;

class SceneRenderer {
 public:
  // Also makes camera canvases follow the main camera.
  explicit SceneRenderer(SDL_Renderer* renderer);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the viewport to `background` and draws the scene.
  void Draw();

  Color background = Color::black();
  render::TextureCache& textures() { return textures_; }
  render::TextCache& texts() { return texts_; }

  // What a world point or a canvas point maps to in the viewport's pixels (y down).
  struct Mapping {
    bool overlay = true;  // canvas units are screen pixels
    Vector3 eye;
    float halfWidth = 1, halfHeight = 1;
    float width = 1, height = 1;
    Vector2 operator()(Vector3 p) const;
  };
  static Mapping OverlayMapping();
  static Mapping CameraMapping(Vector3 eye, float orthographicSize);

 private:
  struct Clip {
    bool on = false;
    SDL_FRect rect{};
  };
  void DrawWorldItem(Component* c, const Mapping& m);
  void DrawCanvas(Canvas* canvas, const Mapping& m);
  void DrawCanvasTree(Transform* t, Canvas* unit, const Mapping& m, Clip clip);
  void DrawGraphics(Transform* t, const Mapping& m);
  void DrawSpriteAt(const Sprite& sprite, Transform* t, float unitsPerPixel, bool flipX, bool flipY, Color color, const Mapping& m);
  // A textured rectangle (turned or mirrored as it may be) drawn by copying; false for other shapes.
  bool CopyRectangle(SDL_Texture* texture, const render::Quad& quad, const render::Quad& uv, Color color);
  void DrawQuad(SDL_Texture* texture, const render::Quad& quad, const render::Quad& uv, Color color);
  void Submit(SDL_Texture* texture);
  bool ApplyClip(const Clip& clip);
  Clip ClipOf(Transform* t, const Mapping& m, Clip within) const;
  std::shared_ptr<Sprite> FrameSprite(const std::string& path);

  SDL_Renderer* renderer_;
  render::TextureCache textures_;
  render::TextCache texts_;
  std::vector<SDL_Vertex> vertices_;
  std::set<std::string> missingSprites_;
  int frames_ = 0;
};

}  // namespace engine
