/*
 * Enters colliders in the contact list and turns their fields into world-space shapes.
 * Construction and destruction add and remove a collider there, while disabling it only ends its
 * contacts. Shapes are computed from the current transform at each call and nothing is cached, so
 * moving an object needs no notice to its colliders. The allocation-saving point queries of the
 * box and the polygon must place their corners exactly as WorldShape does, or point queries and
 * contacts would disagree.
 */
#include "engine/physics2d/collider2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics2d/contacts.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

ENGINE_COMPONENT(Rigidbody2D);
ENGINE_COMPONENT(BoxCollider2D);
ENGINE_COMPONENT(CircleCollider2D);
ENGINE_COMPONENT(PolygonCollider2D);

void Rigidbody2D::VisitFields(FieldVisitor& v) { v("bodyType", bodyType_); }

Collider2D::Collider2D() { physics2d_detail::Register(this); }

Collider2D::~Collider2D() { physics2d_detail::Unregister(id()); }

// The collider stays listed while disabled; only its contacts go, with their exit messages sent
// now rather than at the next fixed step.
void Collider2D::OnDisable() { physics2d_detail::EndContacts(id()); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr; }

void Collider2D::VisitFields(FieldVisitor& v) {
  v("offset", offset_);
  v("isTrigger", isTrigger_);
}

Shape2D BoxCollider2D::WorldShape() const {
  const Affine2D m = transform()->localToWorld();
  const Vector2 h = size_ * 0.5f;
  std::vector<Vector2> corners;
  // The corners run around the box so that neighbours form its edges. The offset is added before
  // the transform, so it turns and scales with the object: size (2, 1) and offset (1, 0) give
  // local corners from (0, -0.5) to (2, 0.5).
  for (Vector2 c : {Vector2{-h.x, -h.y}, Vector2{h.x, -h.y}, Vector2{h.x, h.y}, Vector2{-h.x, h.y}}) {
    corners.push_back(m.Apply(Vector3(offset_ + c)));
  }
  return Shape2D::Polygon(std::move(corners));
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
  const Affine2D m = transform()->localToWorld();
  const Vector2 h = size_ * 0.5f;
  const std::array<Vector2, 4> corners{m.Apply(Vector3(offset_ + Vector2{-h.x, -h.y})), m.Apply(Vector3(offset_ + Vector2{h.x, -h.y})),
                                       m.Apply(Vector3(offset_ + Vector2{h.x, h.y})), m.Apply(Vector3(offset_ + Vector2{-h.x, h.y}))};
  return Shape2D::PolygonContains(corners, point);
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v("size", size_);
}

Shape2D CircleCollider2D::WorldShape() const {
  const Vector3 scale = transform()->lossyScale();
  // The absolute values keep a mirrored object's radius positive: scale (-2, 1) with radius 0.5
  // gives 1.
  const float s = std::max(std::fabs(scale.x), std::fabs(scale.y));
  return Shape2D::Circle(transform()->TransformPoint(Vector3(offset_)), radius_ * s);
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v("radius", radius_);
}

Shape2D PolygonCollider2D::WorldShape() const {
  const Affine2D m = transform()->localToWorld();
  std::vector<Vector2> world;
  world.reserve(points_.size());
  for (Vector2 p : points_) world.push_back(m.Apply(Vector3(offset_ + p)));
  return Shape2D::Polygon(std::move(world));
}

bool PolygonCollider2D::OverlapPoint(Vector2 point) const {
  // One buffer per thread, reused: the query makes no allocation once it has grown.
  thread_local std::vector<Vector2> world;
  const Affine2D m = transform()->localToWorld();
  // Clearing drops the points of the previous call, perhaps another collider's, but keeps the
  // capacity.
  world.clear();
  for (Vector2 p : points_) world.push_back(m.Apply(Vector3(offset_ + p)));
  return Shape2D::PolygonContains(world, point);
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v("points", points_);
}

}  // namespace engine
