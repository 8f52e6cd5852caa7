/*
 * Cuts sprites out of a texture after checking the rectangle, and works out their box in world
 * units around the pivot.
 */
#include "engine/render2d/sprite.h"

#include "engine/core/log.h"
#include "engine/render2d/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  if (!texture) {
    Debug::LogError("[Sprite] Create: no texture");
    return nullptr;
  }
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.xMax() > static_cast<float>(texture->width()) ||
      rect.yMax() > static_cast<float>(texture->height())) {
    Debug::LogError("[Sprite] Create: the rect lies outside the texture \"" + texture->name() + "\"");
    return nullptr;
  }
  // Written as a negation so that NaN is refused too; bounds divides by this value.
  if (!(pixelsPerUnit > 0)) {
    Debug::LogError("[Sprite] Create: pixels per unit must be above 0");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  // The name is read before the pointer is moved away on the next line.
  sprite->name_ = texture->name();
  sprite->texture_ = std::move(texture);
  sprite->rect_ = rect;
  sprite->pivot_ = {pivot.x * rect.width, pivot.y * rect.height};
  sprite->pixelsPerUnit_ = pixelsPerUnit;
  return sprite;
}

Bounds Sprite::bounds() const {
  Vector3 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_, 0};
  // A 200 x 100 rect with pivot (0.5, 0) at 100 pixels per unit stores the pivot as (100, 0),
  // giving centre (0, 0.5) and size (2, 1).
  Vector3 center{(rect_.width * 0.5f - pivot_.x) / pixelsPerUnit_, (rect_.height * 0.5f - pivot_.y) / pixelsPerUnit_, 0};
  return Bounds(center, size);
}

}  // namespace engine
