#pragma once
// 2D colliders: a box, a circle or a polygon placed by the object's transform and an offset.
// Trigger colliders report OnTriggerEnter2D / OnTriggerExit2D (see physics2d.h); the point query
// and ray casts find any collider. The object's tag names what the area is ("Wall", "Hint").

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics2d/shape2d.h"

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset) { offset_ = offset; }
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
  // The body on this object or the nearest parent, or nullptr.
  Rigidbody2D* attachedRigidbody() const;

  // The collider's area in world space, where its transform puts it now.
  virtual Shape2D WorldShape() const = 0;
  // WorldShape().Contains(point), without making the shape.
  virtual bool OverlapPoint(Vector2 point) const { return WorldShape().Contains(point); }

  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  Vector2 offset_;
  bool isTrigger_ = false;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size) { size_ = size; }
  Shape2D WorldShape() const override;
  bool OverlapPoint(Vector2 point) const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  Vector2 size_{1, 1};
};

// The radius scales with the larger of the object's x and y scales.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  Shape2D WorldShape() const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
};

// One closed outline, in the object's space; it may be concave.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points) { points_ = std::move(points); }
  Shape2D WorldShape() const override;
  bool OverlapPoint(Vector2 point) const override;
  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
