/*
 * Computes the world box of a placed sprite by mirroring its local box about the pivot and
 * transforming the corners, and hands its fields to a visitor.
 */
#include "engine/render2d/sprite_renderer.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

Bounds SpriteRenderer::bounds() const {
  const Affine2D m = transform()->localToWorld();
  if (!sprite_) return Bounds(m.Apply({0, 0, 0}), {0, 0, 0});
  const Bounds local = sprite_->bounds();
  const Vector3 lo = local.min(), hi = local.max();
  const float sx = flipX_ ? -1.0f : 1.0f, sy = flipY_ ? -1.0f : 1.0f;
  // All four corners are needed, since under rotation any of them can be outermost. A flip makes
  // lo and hi trade sides, which growing the box point by point tolerates.
  Bounds world(m.Apply({lo.x * sx, lo.y * sy, 0}), {0, 0, 0});
  world.Encapsulate(m.Apply({hi.x * sx, lo.y * sy, 0}));
  world.Encapsulate(m.Apply({lo.x * sx, hi.y * sy, 0}));
  world.Encapsulate(m.Apply({hi.x * sx, hi.y * sy, 0}));
  return world;
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
  v("sprite", sprite_);
  v("color", color_);
  v("sortingOrder", sortingOrder_);
  v("flipX", flipX_);
  v("flipY", flipY_);
}

}  // namespace engine
