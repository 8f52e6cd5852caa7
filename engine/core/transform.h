#pragma once
// Placement in the hierarchy: parent, ordered children, local and world position, Euler rotation
// (degrees; the world placement is a 2D affine map: rotation about z, then scale) and scale.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// A 2D affine map with a separate depth: world = M * local.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1;  // [a c; b d]
  float tx = 0, ty = 0;
  float tz = 0, sz = 1;
  Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
  Vector3 ApplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
  Affine2D operator*(const Affine2D& o) const;
  Affine2D Inverse() const;
  static Affine2D TRS(Vector3 position, float rotationZDegrees, Vector3 scale);
};

class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* root();

  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // A descendant by name or "a/b/c" path (direct children first), or nullptr.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  Vector3 localPosition() const { return localPosition_; }
  virtual void SetLocalPosition(Vector3 p) { localPosition_ = p; }
  Vector3 localEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vector3 e) { localEuler_ = e; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { localScale_ = s; }

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 e);
  Vector3 lossyScale() const;

  Vector3 right() const;
  Vector3 up() const;

  Affine2D localToWorld() const;
  Affine2D worldToLocal() const { return localToWorld().Inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return localToWorld().Apply(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocal().Apply(p); }
  Vector3 TransformVector(Vector3 v) const { return localToWorld().ApplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocal().ApplyVector(v); }

  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(Vector3 eulerDelta) { localEuler_ += eulerDelta; }

  void VisitFields(FieldVisitor& v) override;

 protected:
  // Called at the end of SetParent, once the new parent is in place.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}

  Vector3 localPosition_{};
  Vector3 localEuler_{};
  Vector3 localScale_{1, 1, 1};

 private:
  friend class GameObject;
  friend class World;
  void RemoveChild(Transform* child);
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
