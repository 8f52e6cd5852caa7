#pragma once
// The placement of a UI element inside its parent's rectangle: anchors (fractions of the parent
// rectangle), pivot (fraction of its own), anchored position (pivot relative to the anchor point)
// and size delta (size beyond what the anchors span). The local position the transform hierarchy
// uses follows from these and the parent's rectangle; it is kept up to date when any of them
// changes, when the parent's rectangle changes and when the parent changes. Moving the element
// through SetLocalPosition / SetPosition updates the anchored position instead.

#include <array>

#include "engine/core/transform.h"

namespace engine {

class GameObject;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Edges relative to the anchors: lower-left corner minus the lower-left anchor point, and so on.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space: its corner is -pivot * size.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetLocalCorners() const;
  std::array<Vector3, 4> GetWorldCorners() const;
  // The smallest world-space rectangle holding the four world corners.
  Rect worldRect() const;
  // Whether a world-space point lies inside the rectangle (rotation and scale included).
  bool ContainsWorldPoint(Vector2 world) const;

  void SetLocalPosition(Vector3 p) override;
  void VisitFields(FieldVisitor& v) override;

  // The object's rect transform; a plain transform is swapped for one that keeps its place.
  static RectTransform* Ensure(GameObject* go);

 protected:
  void OnParentChanged(bool worldPositionStays) override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;
  void ApplyPosition();
  void Relayout();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
