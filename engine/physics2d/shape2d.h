#pragma once
// World-space trigger shapes (a circle, or a closed polygon that may be concave) and the plain
// geometry the queries need: containment, overlap and the first hit along a segment.

#include <optional>
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Shape2D {
  enum class Kind { Circle, Polygon };
  Kind kind = Kind::Polygon;
  Vector2 center;               // circle
  float radius = 0;             // circle
  std::vector<Vector2> points;  // polygon, in order, closed implicitly
  Vector2 boundsMin, boundsMax;

  static Shape2D Circle(Vector2 center, float radius);
  static Shape2D Polygon(std::vector<Vector2> points);

  // Points on the outline count as inside.
  bool Contains(Vector2 p) const;
  // The same test for a closed polygon given by its points, without making a shape.
  static bool PolygonContains(std::span<const Vector2> points, Vector2 p);
  // Shapes that share any point overlap.
  bool Overlaps(const Shape2D& other) const;
  // The fraction (0..1) of the segment from `from` to `to` where it first meets the shape; 0 when
  // `from` lies inside.
  std::optional<float> Cast(Vector2 from, Vector2 to) const;
};

}  // namespace engine
