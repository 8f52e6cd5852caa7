/*
 * Draws one frame of the object tree through an SDL renderer, back to front. Draw starts at the
 * root objects, sorts what Collect finds into world items and overlay canvases, and puts the
 * overlays on top. A Mapping turns world or canvas points into target pixels with y down, and
 * quads carry their corners from the bottom left by way of the top left, for places and texture
 * coordinates alike. Shapes end in CopyRectangle or in the shared vertices_ buffer, which Submit
 * draws and empties. Canvases are walked as trees, with the mask rectangle handed down from parent
 * to child.
 */
#include "engine/backends/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton_animation.h"
#include "engine/assets/resources.h"
#include "engine/backends/draw_geometry.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render2d/camera.h"
#include "engine/render2d/line_renderer.h"
#include "engine/render2d/sprite.h"
#include "engine/render2d/sprite_renderer.h"
#include "engine/render2d/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

using render::Quad;

// Sprites of animated figures on a canvas show at this many canvas units per sprite unit.
constexpr float kReferencePixelsPerUnit = 100.0f;

// The main camera wins, else the first enabled one found; on null, Draw leaves out sprites and
// lines but keeps canvases.
Camera* ViewCamera() {
  if (Camera* main = Camera::main()) return main;
  for (Camera* c : Object::FindObjectsOfType<Camera>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

Quad UnitUv() { return Quad{{{0, 1}, {0, 0}, {1, 0}, {1, 1}}}; }

// Texture coordinates (SDL's, y down) of a rectangle given in texture pixels from the lower left.
Quad UvOf(Rect r, int textureWidth, int textureHeight) {
  // Sizes of at least 1 keep the divisions finite. In a 100 by 200 texture, a rectangle at 10, 20
  // of size 30 by 40 gives u 0.1 to 0.4 and v 0.9 at the bottom, 0.7 at the top.
  const float w = static_cast<float>(std::max(textureWidth, 1)), h = static_cast<float>(std::max(textureHeight, 1));
  const float u0 = r.x / w, u1 = (r.x + r.width) / w;
  const float vBottom = 1 - r.y / h, vTop = 1 - (r.y + r.height) / h;
  return Quad{{{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}}};
}

// Works on screen corners and texture corners alike; cutting both with the same bounds keeps the
// picture in place.
Quad SubQuad(const Quad& q, float x0, float y0, float x1, float y1) {
  return Quad{{q.At({x0, y0}), q.At({x0, y1}), q.At({x1, y1}), q.At({x1, y0})}};
}

const std::vector<Vector2>& UnitSquare() {
  static const std::vector<Vector2> square{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  return square;
}

// Either component or canvas is set, not both. `index` is the object's place in the depth-first
// walk and breaks ties between equal orders, so later objects cover earlier ones.
struct WorldItem {
  int order;
  size_t index;
  Component* component;
  Canvas* canvas;  // a camera canvas drawn as one item
};

struct CanvasUnit {
  Canvas* canvas;
  CanvasRank rank;
};

// Collect and DrawCanvasTree both take the first enabled canvas of an object, so they agree on
// which one owns the branch.
Canvas* EnabledCanvas(GameObject* go) {
  for (Canvas* c : go->GetComponents<Canvas>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

// Walks depth first, and an inactive object ends its whole branch. The counter rises once per
// active object, so components on one object share an index and the stable sort keeps their order.
void Collect(Transform* t, size_t& counter, std::vector<WorldItem>& world, std::vector<CanvasUnit>& overlay) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  const size_t index = counter++;
  for (Component* c : go->GetComponents<Component>()) {
    if (!c->enabled()) continue;
    if (auto* r = dynamic_cast<Renderer*>(c)) {
      if (dynamic_cast<SpriteRenderer*>(r) || dynamic_cast<LineRenderer*>(r)) world.push_back({r->sortingOrder(), index, r, nullptr});
    } else if (dynamic_cast<SkeletonAnimation*>(c)) {
      // Beside a sprite renderer a figure shows in its place (see DrawWorldItem).
      if (!go->GetComponent<SpriteRenderer>()) world.push_back({0, index, c, nullptr});
    } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
      // A nested canvas that does not sort on its own is drawn by DrawCanvasTree from the canvas
      // above it; listing it here would draw it twice.
      if (!SortsOnItsOwn(*canvas) || EnabledCanvas(go) != canvas) continue;
      // Camera canvases take the world's sorting order and hierarchy order, as their rank has them.
      CanvasRank rank = RankOf(*canvas);
      if (rank.overlay) overlay.push_back({canvas, std::move(rank)});
      else world.push_back({canvas->sortingOrder(), index, nullptr, canvas});
    }
  }
  for (Transform* child : t->children()) Collect(child, counter, world, overlay);
}

// A turned quad gets its upright bounding box, since SDL clip rectangles cannot rotate.
SDL_FRect BoxAround(const Vector2 (&p)[4]) {
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vector2& v : p) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Quad MapCorners(const std::array<Vector3, 4>& corners, const SceneRenderer::Mapping& m) {
  return Quad{{m(corners[0]), m(corners[1]), m(corners[2]), m(corners[3])}};
}

}  // namespace

// Overlay points are screen pixels already and only have y turned over. With a camera the eye
// lands in the middle: at height 600 and halfHeight 5, a point 5 units above the eye gets 600 - (1
// + 1) * 0.5 * 600 = 0, the top edge.
Vector2 SceneRenderer::Mapping::operator()(Vector3 p) const {
  if (overlay) return {p.x, height - p.y};
  return {((p.x - eye.x) / halfWidth + 1) * 0.5f * width, height - ((p.y - eye.y) / halfHeight + 1) * 0.5f * height};
}

SceneRenderer::Mapping SceneRenderer::OverlayMapping() {
  Mapping m;
  m.width = static_cast<float>(std::max(Screen::width(), 1));
  m.height = static_cast<float>(std::max(Screen::height(), 1));
  return m;
}

// The size is half the visible height in units, and the width follows the screen's shape: 5 on 800
// by 600 gives 5 * 800 / 600 = 6.67 to either side. A size of 0 becomes 1 because both halves are
// divisors.
SceneRenderer::Mapping SceneRenderer::CameraMapping(Vector3 eye, float orthographicSize) {
  Mapping m = OverlayMapping();
  m.overlay = false;
  m.eye = eye;
  m.halfHeight = orthographicSize != 0 ? orthographicSize : 1;
  m.halfWidth = m.halfHeight * m.width / m.height;
  return m;
}

// The source captures nothing and looks the camera up at each call, so it holds no pointer to this
// renderer or to a camera.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer), texts_(renderer) {
  Canvas::SetCameraViewSource([] {
    Camera* camera = ViewCamera();
    if (!camera) return CanvasCameraView{};
    return CanvasCameraView{camera->transform()->position(), camera->orthographicSize()};
  });
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw() {
  const SDL_Color bg = render::ToSdlColor(background);
  // A leftover clip would limit the fill, and with blending on, a translucent background would mix
  // with the old frame instead of replacing it.
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  SDL_Rect whole{0, 0, viewport.w, viewport.h};
  SDL_RenderFillRect(renderer_, &whole);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  std::vector<WorldItem> world;
  std::vector<CanvasUnit> overlay;
  size_t counter = 0;
  for (GameObject* go : World::objects()) {
    // Only roots start a walk, since Collect reaches their children; a skipped root takes its
    // whole branch with it.
    if (go && !go->destroying() && !go->isAsset() && !go->transform()->parent()) Collect(go->transform(), counter, world, overlay);
  }
  std::stable_sort(world.begin(), world.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  std::stable_sort(overlay.begin(), overlay.end(),
                   [](const CanvasUnit& a, const CanvasUnit& b) { return a.rank < b.rank; });

  Camera* camera = ViewCamera();
  const CanvasCameraView canvasView = Canvas::cameraView();
  const Mapping canvasMapping = CameraMapping(canvasView.position, canvasView.orthographicSize);
  if (camera) {
    const Mapping worldMapping = CameraMapping(camera->transform()->position(), camera->orthographicSize());
    for (const WorldItem& item : world) {
      if (item.canvas) DrawCanvas(item.canvas, canvasMapping);
      else DrawWorldItem(item.component, worldMapping);
    }
  } else {
    for (const WorldItem& item : world) {
      if (item.canvas) DrawCanvas(item.canvas, canvasMapping);
    }
  }
  const Mapping screen = OverlayMapping();
  for (const CanvasUnit& unit : overlay) DrawCanvas(unit.canvas, screen);
  SDL_RenderSetClipRect(renderer_, nullptr);

  // Cache upkeep waits until drawing is done, because the drawing code holds textures and glyph
  // lines from these caches.
  texts_.EndFrame();
  if (++frames_ % 60 == 0) textures_.Sweep();
}

// Returns false, with nothing drawn, when the quad or its texture part is no plain rectangle, and
// DrawQuad then uses triangles. True also covers quads too thin to show.
bool SceneRenderer::CopyRectangle(SDL_Texture* texture, const Quad& quad, const Quad& uv, Color color) {
  // SDL's software triangles smear magnified textures, so rectangles are copied instead.
  const Vector2 origin = quad.corners[0];
  const Vector2 across = quad.corners[3] - origin, up = quad.corners[1] - origin;
  const float w = across.magnitude(), h = up.magnitude();
  if (w < 1e-3f || h < 1e-3f) return true;
  // A rectangle needs a right angle between its sides, measured relative to w * h so that size
  // does not matter, and a third corner within 0.01 pixel of where the other three put it.
  if (std::fabs(Vector2::Dot(across, up)) > 1e-3f * w * h || Vector2::Distance(quad.corners[2], quad.corners[1] + across) > 0.01f) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // Texture coordinates: y down, the bottom-left corner first.
  const float u0 = uv.corners[0].x, u1 = uv.corners[3].x, vTop = uv.corners[1].y, vBottom = uv.corners[0].y;
  if (std::fabs(uv.corners[1].x - u0) > 1e-6f || std::fabs(uv.corners[3].y - vBottom) > 1e-6f) return false;
  int flip = SDL_FLIP_NONE;
  if (u1 < u0) flip |= SDL_FLIP_HORIZONTAL;
  if (vTop > vBottom) flip |= SDL_FLIP_VERTICAL;
  // Whole texels, at least one each way: in a texture 256 wide, u from 0.25 to 0.5 gives x = 64
  // and width 64. Swapped ends give the same rectangle and leave the mirroring to `flip`.
  const SDL_Rect src{static_cast<int>(std::lround(std::min(u0, u1) * static_cast<float>(tw))),
                     static_cast<int>(std::lround(std::min(vTop, vBottom) * static_cast<float>(th))),
                     std::max(1, static_cast<int>(std::lround(std::fabs(u1 - u0) * static_cast<float>(tw)))),
                     std::max(1, static_cast<int>(std::lround(std::fabs(vBottom - vTop) * static_cast<float>(th))))};
  const double angle = std::atan2(across.y, across.x) * Mathf::Rad2Deg;
  // Upright, `up` points to the top of the screen (y down) turned by the angle; else it is mirrored.
  const Vector2 upright{std::sin(static_cast<float>(angle) * Mathf::Deg2Rad), -std::cos(static_cast<float>(angle) * Mathf::Deg2Rad)};
  // A sprite with only flipX has `across` pointing left: the angle is 180, upright is (0, 1) and
  // up is (0, -h), so the flip toggles. A vertical flip plus a half turn is the horizontal mirror
  // wanted.
  if (Vector2::Dot(up, upright) < 0) flip ^= SDL_FLIP_VERTICAL;
  const Vector2 centre = (quad.corners[0] + quad.corners[2]) * 0.5f;
  // With no centre given SDL turns about the middle of dst, so the unturned box is laid around the
  // quad's centre.
  const SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
  const SDL_Color c = render::ToSdlColor(color);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
  // The tint is stored in the texture, which the caches hand out again, so it goes back to
  // neutral.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void SceneRenderer::DrawQuad(SDL_Texture* texture, const Quad& quad, const Quad& uv, Color color) {
  if (texture && CopyRectangle(texture, quad, uv, color)) return;
  render::AppendFan(vertices_, UnitSquare(), quad, uv, render::ToSdlColor(color));
  Submit(texture);
}

// One buffer serves all shapes, so each must be submitted with its own texture before the next is
// appended.
void SceneRenderer::Submit(SDL_Texture* texture) {
  if (vertices_.empty()) return;
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  vertices_.clear();
}

// Corners are taken in sprite pixels from the pivot, scaled, then placed by the transform. A 100
// by 50 sprite with pivot 50, 0 at 0.01 units per pixel spans x -0.5 to 0.5 and y 0 to 0.5.
void SceneRenderer::DrawSpriteAt(const Sprite& sprite, Transform* t, float unitsPerPixel, bool flipX, bool flipY, Color color,
                                 const Mapping& m) {
  const std::shared_ptr<Texture>& texture = sprite.texture();
  SDL_Texture* sdl = textures_.Get(texture);
  if (!sdl) return;
  const Rect r = sprite.rect();
  const Vector2 pivot = sprite.pivot();
  float x0 = -pivot.x * unitsPerPixel, x1 = (r.width - pivot.x) * unitsPerPixel;
  float y0 = -pivot.y * unitsPerPixel, y1 = (r.height - pivot.y) * unitsPerPixel;
  // Mirrored about the pivot: each corner keeps its texture corner.
  if (flipX) x0 = -x0, x1 = -x1;
  if (flipY) y0 = -y0, y1 = -y1;
  const Affine2D toWorld = t->localToWorld();
  Quad quad{{m(toWorld.Apply({x0, y0, 0})), m(toWorld.Apply({x0, y1, 0})), m(toWorld.Apply({x1, y1, 0})), m(toWorld.Apply({x1, y0, 0}))}};
  DrawQuad(sdl, quad, UvOf(r, texture->width(), texture->height()), color);
}

// A path that fails is remembered and skipped from then on, so a missing picture costs one load
// and one warning rather than one per drawn frame.
std::shared_ptr<Sprite> SceneRenderer::FrameSprite(const std::string& path) {
  if (path.empty() || missingSprites_.count(path)) return nullptr;
  auto sprite = Resources::LoadSprite(path, true);
  if (!sprite) {
    missingSprites_.insert(path);
    Debug::LogWarning("[Renderer] no sprite \"" + path + "\" for an animation frame");
  }
  return sprite;
}

void SceneRenderer::DrawWorldItem(Component* c, const Mapping& m) {
  if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
    // An animated figure on the same object shows its current frame with this renderer's order,
    // placement and tint; until it plays, the renderer's own sprite shows.
    std::shared_ptr<Sprite> sprite = sr->sprite();
    Color color = sr->color();
    if (auto* figure = sr->GetComponent<SkeletonAnimation>(); figure && figure->enabled()) {
      if (const AnimationFrame* frame = figure->currentFrame(0)) {
        if (auto shown = FrameSprite(frame->sprite)) sprite = std::move(shown);
      }
      // The figure's tint applies even when it has no frame yet, so the renderer's own sprite is
      // tinted too.
      color = {color.r * figure->color.r, color.g * figure->color.g, color.b * figure->color.b, color.a * figure->color.a};
    }
    if (sprite) DrawSpriteAt(*sprite, sr->transform(), 1.0f / sprite->pixelsPerUnit(), sr->flipX(), sr->flipY(), color, m);
    return;
  }
  if (auto* line = dynamic_cast<LineRenderer*>(c)) {
    const int count = line->positionCount();
    if (count < 1) return;
    std::vector<Vector3> world;
    // Distance covered up to each point, so width and colour change by length, not by point count:
    // points at x 0, 1 and 4 get f = 0, 0.25 and 1.
    std::vector<float> along;
    float total = 0;
    for (int i = 0; i < count; ++i) {
      world.push_back(line->WorldPosition(i));
      if (i > 0) total += Vector2::Distance(world[world.size() - 2], world.back());
      along.push_back(total);
    }
    // The view is 2 * halfHeight units high: 600 pixels over 10 units is 60 per unit, and a width
    // of 0.1 becomes 6 pixels.
    const float pixelsPerUnit = m.height / (2 * m.halfHeight);
    std::vector<render::LinePoint> points;
    points.reserve(world.size());
    for (size_t i = 0; i < world.size(); ++i) {
      // When all points coincide there is no length to divide by, so f goes by index; a single
      // point takes the start values.
      const float f = total > 0 ? along[i] / total : (world.size() > 1 ? static_cast<float>(i) / static_cast<float>(world.size() - 1) : 0);
      points.push_back({m(world[i]), Mathf::LerpUnclamped(line->startWidth(), line->endWidth(), f) * pixelsPerUnit,
                        Color::LerpUnclamped(line->startColor(), line->endColor(), f)});
    }
    render::AppendPolyline(vertices_, points);
    Submit(nullptr);
    return;
  }
  if (auto* figure = dynamic_cast<SkeletonAnimation*>(c)) {
    if (const AnimationFrame* frame = figure->currentFrame(0)) {
      if (auto sprite = FrameSprite(frame->sprite)) {
        DrawSpriteAt(*sprite, figure->transform(), 1.0f / sprite->pixelsPerUnit(), false, false, figure->color, m);
      }
    }
  }
}

// Narrows `within` by this object's enabled mask, or passes it on unchanged without one, so a clip
// can only shrink on the way down.
SceneRenderer::Clip SceneRenderer::ClipOf(Transform* t, const Mapping& m, Clip within) const {
  bool masked = false;
  for (RectMask2D* mask : t->gameObject()->GetComponents<RectMask2D>()) masked = masked || mask->enabled();
  auto* rt = dynamic_cast<RectTransform*>(t);
  if (!masked || !rt) return within;
  const auto corners = rt->GetWorldCorners();
  const Vector2 p[4] = {m(corners[0]), m(corners[1]), m(corners[2]), m(corners[3])};
  SDL_FRect r = BoxAround(p);
  if (within.on) {
    const float x0 = std::max(r.x, within.rect.x), y0 = std::max(r.y, within.rect.y);
    const float x1 = std::min(r.x + r.w, within.rect.x + within.rect.w), y1 = std::min(r.y + r.h, within.rect.y + within.rect.h);
    // Masks at x 0 to 100 and 150 to 200 would meet at width 100 - 150 = -50, which is held at 0.
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  return Clip{true, r};
}

// On false the renderer keeps its former clip, so the caller must not draw. Edges round outward: x
// 10.4 to 20.2 becomes 10 to 21, and partly covered pixels still show.
bool SceneRenderer::ApplyClip(const Clip& clip) {
  if (!clip.on) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return true;
  }
  const int x0 = static_cast<int>(std::floor(clip.rect.x)), y0 = static_cast<int>(std::floor(clip.rect.y));
  const int x1 = static_cast<int>(std::ceil(clip.rect.x + clip.rect.w)), y1 = static_cast<int>(std::ceil(clip.rect.y + clip.rect.h));
  if (x1 <= x0 || y1 <= y0) return false;
  const SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &r);
  return true;
}

void SceneRenderer::DrawCanvas(Canvas* canvas, const Mapping& m) {
  const Mapping mapping = canvas->rootCanvas()->renderMode() == RenderMode::ScreenSpaceCamera ? m : OverlayMapping();
  // Masks above a nested canvas clip it too.
  std::vector<Transform*> above;
  for (Transform* t = canvas->transform()->parent(); t; t = t->parent()) above.push_back(t);
  Clip clip;
  // Runs from the outermost parent inwards; the canvas's own mask is added by DrawCanvasTree.
  for (auto it = above.rbegin(); it != above.rend(); ++it) clip = ClipOf(*it, mapping, clip);
  DrawCanvasTree(canvas->transform(), canvas, mapping, clip);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::DrawCanvasTree(Transform* t, Canvas* unit, const Mapping& m, Clip clip) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  // A nested canvas with its own sorting is a separate unit in Draw's lists; `own != unit` lets
  // the walk enter the canvas it was started for.
  if (Canvas* own = EnabledCanvas(go); own && own != unit && own->overrideSorting()) return;
  clip = ClipOf(t, m, clip);
  // The clip is passed by value and set anew for each object, so a mask reaches its descendants
  // but not its siblings.
  if (ApplyClip(clip)) DrawGraphics(t, m);
  for (Transform* child : t->children()) DrawCanvasTree(child, unit, m, clip);
}

void SceneRenderer::DrawGraphics(Transform* t, const Mapping& m) {
  auto* rt = dynamic_cast<RectTransform*>(t);
  GameObject* go = t->gameObject();
  // Negative means not looked up yet; the first component that needs the group's alpha fetches it
  // for the others.
  float groupAlpha = -1;
  auto alpha = [&] {
    if (groupAlpha < 0) groupAlpha = CanvasGroup::GroupAlpha(t);
    return groupAlpha;
  };
  for (Component* c : go->GetComponents<Component>()) {
    if (!c->enabled()) continue;
    if (auto* figure = dynamic_cast<SkeletonGraphic*>(c)) {
      if (const AnimationFrame* frame = figure->currentFrame(0)) {
        if (auto sprite = FrameSprite(frame->sprite)) {
          DrawSpriteAt(*sprite, t, kReferencePixelsPerUnit / sprite->pixelsPerUnit(), false, false, Faded(figure->color, alpha()), m);
        }
      }
      continue;
    }
    auto* graphic = dynamic_cast<Graphic*>(c);
    if (!graphic || !rt) continue;
    const Color color = Faded(graphic->color(), alpha());
    if (color.a <= 0) continue;
    const Quad quad = MapCorners(rt->GetWorldCorners(), m);
    if (auto* image = dynamic_cast<Image*>(graphic)) {
      const std::shared_ptr<Sprite>& sprite = image->sprite();
      SDL_Texture* sdl = nullptr;
      Quad uv = UnitUv();
      Quad area = quad;
      if (sprite) {
        sdl = textures_.Get(sprite->texture());
        // A sprite without a usable texture draws nothing, while an image without a sprite goes on
        // with a null texture and shows plain colour.
        if (!sdl) continue;
        uv = UvOf(sprite->rect(), sprite->texture()->width(), sprite->texture()->height());
        const Rect local = rt->rect();
        if (image->preserveAspect() && local.width > 0 && local.height > 0 && sprite->rect().height > 0) {
          const float aspect = sprite->rect().width / sprite->rect().height;
          // A square sprite in a 200 by 100 rect has fit = 100 / 200 = 0.5 and spans 0.25 to 0.75
          // across at full height. In a 100 by 200 rect fit is 2, and it spans 0.25 to 0.75
          // upwards at full width.
          const float fit = aspect * local.height / local.width;  // shown width over the rect's width
          if (fit < 1) area = SubQuad(quad, 0.5f - fit / 2, 0, 0.5f + fit / 2, 1);
          else area = SubQuad(quad, 0, 0.5f - 0.5f / fit, 1, 0.5f + 0.5f / fit);
        }
      }
      const bool radial = image->fillMethod() != Image::FillMethod::Horizontal && image->fillMethod() != Image::FillMethod::Vertical;
      if (image->type() != Image::Type::Filled) {
        DrawQuad(sdl, area, uv, color);
      } else if (!radial) {
        // The fill of a bar is the rectangle from its first to its third corner.
        const auto fill = render::FillPolygon(image->fillMethod(), image->fillOrigin(), image->fillAmount(), image->fillClockwise());
        if (fill.size() == 4) {
          const Vector2 lo = fill[0], hi = fill[2];
          // Place and texture are cut by the same bounds, so a half-full bar shows half the
          // picture, not a squeezed whole.
          DrawQuad(sdl, SubQuad(area, lo.x, lo.y, hi.x, hi.y), SubQuad(uv, lo.x, lo.y, hi.x, hi.y), color);
        }
      } else {
        const auto fan = render::FillPolygon(image->fillMethod(), image->fillOrigin(), image->fillAmount(), image->fillClockwise());
        render::AppendFan(vertices_, fan, area, uv, render::ToSdlColor(color));
        Submit(sdl);
      }
    } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
      SDL_Texture* sdl = nullptr;
      if (raw->texture()) {
        sdl = textures_.Get(raw->texture());
        if (!sdl) continue;
      }
      const Rect r = raw->uvRect();
      // uvRect counts v upwards and SDL downwards: the full rectangle 0, 0, 1, 1 comes out equal
      // to UnitUv.
      const Quad uv{{{r.x, 1 - r.y}, {r.x, 1 - (r.y + r.height)}, {r.x + r.width, 1 - (r.y + r.height)}, {r.x + r.width, 1 - r.y}}};
      DrawQuad(sdl, quad, uv, color);
    } else if (auto* text = dynamic_cast<Text*>(graphic)) {
      const Rect local = rt->rect();
      const Affine2D toWorld = t->localToWorld();
      const Vector2 origin = m(toWorld.Apply({0, 0, 0}));
      const float sx = Vector2::Distance(origin, m(toWorld.Apply({1, 0, 0})));
      const float sy = Vector2::Distance(origin, m(toWorld.Apply({0, 1, 0})));
      // Glyphs are made at the size they show, so scaling does not blur them: font size 20 at 1.5
      // pixels per unit is 30.
      const int pixelSize = Mathf::RoundToInt(static_cast<float>(text->fontSize()) * sy);
      if (pixelSize < 1 || sx <= 0 || sy <= 0) continue;
      const std::vector<std::string> lines = texts_.Layout(text->visibleText(), pixelSize, local.width * sx);
      // Back to local units, because lines are laid out before the transform: 36 pixels at sy 1.5
      // and spacing 1 is 24.
      const float skip = static_cast<float>(texts_.LineSkip(pixelSize)) * text->lineSpacing() / sy;
      const float height = skip * static_cast<float>(lines.size());
      const int a = static_cast<int>(text->alignment());
      // One number holds both choices: 5 gives column 2 and row 1, right and middle.
      const int column = a % 3, row = a / 3;
      // The upper edge of the first line, with y up. In the middle row, a rect from 0 to 100 with
      // 40 of text starts at 0 + 140 / 2 = 70 and ends at 30.
      float top = row == 0 ? local.yMax() : row == 1 ? local.y + (local.height + height) / 2 : local.y + height;
      for (const std::string& line : lines) {
        if (const render::TextCache::Line* glyphs = texts_.Render(line, pixelSize)) {
          const float w = static_cast<float>(glyphs->width) / sx, h = static_cast<float>(glyphs->height) / sy;
          const float left = column == 0 ? local.x : column == 1 ? local.x + (local.width - w) / 2 : local.xMax() - w;
          const Quad box{{m(toWorld.Apply({left, top - h, 0})), m(toWorld.Apply({left, top, 0})), m(toWorld.Apply({left + w, top, 0})),
                          m(toWorld.Apply({left + w, top - h, 0}))}};
          DrawQuad(glyphs->texture, box, UnitUv(), color);
        }
        // A line that yields no glyphs still takes up its height.
        top -= skip;
      }
    }
  }
}

}  // namespace engine
