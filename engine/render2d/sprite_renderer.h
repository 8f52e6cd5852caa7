#pragma once
// Shows a sprite at its object's placement, tinted by a colour, optionally mirrored about the pivot.

#include <memory>

#include "engine/core/math.h"
#include "engine/render2d/renderer.h"
#include "engine/render2d/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // The transformed sprite rectangle; without a sprite, an empty box at the object's position.
  Bounds bounds() const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
