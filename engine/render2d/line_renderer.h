#pragma once
// A polyline through a list of points, in world space or in its object's space, with a width
// and colour that run from its start to its end.

#include <vector>

#include "engine/core/math.h"
#include "engine/render2d/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin, or drops points from the end.
  void SetPositionCount(int count);
  // Indexes outside the list log an error; SetPosition then changes nothing and GetPosition is zero.
  void SetPosition(int index, Vector3 position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  float startWidth() const { return startWidth_; }
  void SetStartWidth(float width) { startWidth_ = width; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float width) { endWidth_ = width; }
  Color startColor() const { return startColor_; }
  void SetStartColor(Color color) { startColor_ = color; }
  Color endColor() const { return endColor_; }
  void SetEndColor(Color color) { endColor_ = color; }
  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool world) { useWorldSpace_ = world; }

  // A point in world space (through the object's placement unless the points are world points).
  Vector3 WorldPosition(int index) const;
  // The points' box, grown by half the widest width.
  Bounds bounds() const override;

  void VisitFields(FieldVisitor& v) override;

 private:
  std::vector<Vector3> positions_{{0, 0, 0}, {0, 0, 1}};
  float startWidth_ = 1.0f;
  float endWidth_ = 1.0f;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
  bool useWorldSpace_ = true;
};

}  // namespace engine
