/*
 * Answers containment, overlap and segment casts for circles and polygons. The factories compute
 * the bounding box with the shape, and Overlaps and polygon containment reject by it first, so
 * changing the points, centre or radius later without the box gives wrong answers. Polygon overlap
 * combines edge crossings with a containment test each way, which also works for concave outlines.
 * A small tolerance lets touching shapes count, and a polygon of fewer than three points contains,
 * overlaps and stops nothing.
 */
#include "engine/physics2d/shape2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEpsilon = 1e-5f;

// Zero for parallel vectors, positive when b points counter-clockwise from a.
float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
  Vector2 ab = b - a;
  float len = ab.sqrMagnitude();
  // The clamp picks the nearest point within the segment: from (5, 4) to the segment (0, 0)..(2,
  // 0), t is 2.5, cut to 1, and the distance is 5. A segment of no length is measured as its point
  // a.
  float t = len > 0 ? std::clamp(Vector2::Dot(p - a, ab) / len, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).magnitude();
}

// Where segment p..p2 meets q..q2, as the fraction along p..p2.
std::optional<float> SegmentHit(Vector2 p, Vector2 p2, Vector2 q, Vector2 q2) {
  Vector2 r = p2 - p, s = q2 - q;
  float denom = Cross(r, s);
  Vector2 qp = q - p;
  if (std::fabs(denom) < 1e-12f) {
    if (std::fabs(Cross(qp, r)) > kEpsilon) return std::nullopt;  // parallel, apart
    float rr = r.sqrMagnitude();
    // The first segment is a single point, so it hits at 0 if it lies on the other one.
    if (rr <= 0) return DistanceToSegment(p, q, q2) <= kEpsilon ? std::optional<float>(0.0f) : std::nullopt;
    // On a common line, the ends of q..q2 are projected onto p..p2 and the nearer end of the
    // shared stretch is the hit. Ends at 1.2 and 0.4 give 0.4; ends at -0.2 and 0.4 give 0.
    float t0 = Vector2::Dot(qp, r) / rr, t1 = Vector2::Dot(q2 - p, r) / rr;
    float lo = std::min(t0, t1), hi = std::max(t0, t1);
    if (hi < 0 || lo > 1) return std::nullopt;
    return std::max(lo, 0.0f);
  }
  // Solves p + r * t = q + s * u. For (0, 0)..(4, 0) and (1, -1)..(1, 1), denom is 8, t is 2 / 8 =
  // 0.25 and u is 4 / 8 = 0.5.
  float t = Cross(qp, s) / denom, u = Cross(qp, r) / denom;
  // The tolerance is a distance, so it shrinks as a fraction of a long segment.
  const float te = kEpsilon / std::sqrt(r.sqrMagnitude()), ue = kEpsilon / std::max(std::sqrt(s.sqrMagnitude()), kEpsilon);
  if (t < -te || t > 1 + te || u < -ue || u > 1 + ue) return std::nullopt;
  return std::clamp(t, 0.0f, 1.0f);
}

template <class Fn>
void ForEachEdge(const std::vector<Vector2>& pts, Fn&& fn) {
  const size_t n = pts.size();
  // The modulo joins the last point to the first; an empty list makes no calls.
  for (size_t i = 0; i < n; ++i) fn(pts[i], pts[(i + 1) % n]);
}

bool BoxesOverlap(const Shape2D& a, const Shape2D& b) {
  // Widened by the same tolerance as the exact tests, or touching shapes would be rejected here.
  return a.boundsMin.x <= b.boundsMax.x + kEpsilon && b.boundsMin.x <= a.boundsMax.x + kEpsilon &&
         a.boundsMin.y <= b.boundsMax.y + kEpsilon && b.boundsMin.y <= a.boundsMax.y + kEpsilon;
}

bool PolygonsOverlap(const Shape2D& a, const Shape2D& b) {
  bool hit = false;
  ForEachEdge(a.points, [&](Vector2 p, Vector2 p2) {
    if (hit) return;
    ForEachEdge(b.points, [&](Vector2 q, Vector2 q2) {
      if (!hit && SegmentHit(p, p2, q, q2)) hit = true;
    });
  });
  if (hit) return true;
  // Without crossing edges the polygons are either apart or one lies wholly inside the other, so
  // one point of each settles it.
  return (!a.points.empty() && b.Contains(a.points[0])) || (!b.points.empty() && a.Contains(b.points[0]));
}

bool CirclePolygonOverlap(const Shape2D& circle, const Shape2D& polygon) {
  // Finds a circle deep inside the polygon, whose edges may all be out of reach. The edge
  // distances cover the rest, including a polygon that lies inside the circle.
  if (polygon.Contains(circle.center)) return true;
  bool hit = false;
  ForEachEdge(polygon.points, [&](Vector2 a, Vector2 b) {
    if (!hit && DistanceToSegment(circle.center, a, b) <= circle.radius + kEpsilon) hit = true;
  });
  return hit;
}

}  // namespace

Shape2D Shape2D::Circle(Vector2 center, float radius) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.center = center;
  // A negative radius would swap the bounds and fail every comparison.
  s.radius = std::fabs(radius);
  s.boundsMin = {center.x - s.radius, center.y - s.radius};
  s.boundsMax = {center.x + s.radius, center.y + s.radius};
  return s;
}

Shape2D Shape2D::Polygon(std::vector<Vector2> points) {
  Shape2D s;
  s.kind = Kind::Polygon;
  s.points = std::move(points);
  if (!s.points.empty()) {
    s.boundsMin = s.boundsMax = s.points[0];
    for (Vector2 p : s.points) {
      s.boundsMin = {std::min(s.boundsMin.x, p.x), std::min(s.boundsMin.y, p.y)};
      s.boundsMax = {std::max(s.boundsMax.x, p.x), std::max(s.boundsMax.y, p.y)};
    }
  }
  return s;
}

bool Shape2D::Contains(Vector2 p) const {
  if (kind == Kind::Circle) return (p - center).magnitude() <= radius + kEpsilon;
  if (points.size() < 3) return false;
  if (p.x < boundsMin.x - kEpsilon || p.x > boundsMax.x + kEpsilon || p.y < boundsMin.y - kEpsilon || p.y > boundsMax.y + kEpsilon) return false;
  return PolygonContains(points, p);
}

bool Shape2D::PolygonContains(std::span<const Vector2> pts, Vector2 p) {
  if (pts.size() < 3) return false;
  bool onEdge = false, inside = false;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vector2 a = pts[i];
    const Vector2 b = pts[(i + 1) % pts.size()];
    if (DistanceToSegment(p, a, b) <= kEpsilon) onEdge = true;
    // Counts the edges crossed to the right of p; an odd number means inside. In the square (0,
    // 0)..(2, 2), point (1, 1) crosses only the edge at x 2. The first condition counts a corner
    // at p's height consistently and skips horizontal edges, which would divide by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return onEdge || inside;
}

bool Shape2D::Overlaps(const Shape2D& other) const {
  if (!BoxesOverlap(*this, other)) return false;
  if (kind == Kind::Circle && other.kind == Kind::Circle) {
    return (center - other.center).magnitude() <= radius + other.radius + kEpsilon;
  }
  if (kind == Kind::Circle) return other.points.size() >= 3 && CirclePolygonOverlap(*this, other);
  if (other.kind == Kind::Circle) return points.size() >= 3 && CirclePolygonOverlap(other, *this);
  if (points.size() < 3 || other.points.size() < 3) return false;
  return PolygonsOverlap(*this, other);
}

std::optional<float> Shape2D::Cast(Vector2 from, Vector2 to) const {
  // Starts inside are settled here, so the smaller root below is where the segment enters the
  // circle.
  if (Contains(from)) return 0.0f;
  if (kind == Kind::Circle) {
    Vector2 d = to - from, f = from - center;
    float a = d.sqrMagnitude();
    if (a <= 0) return std::nullopt;
    float b = 2 * Vector2::Dot(f, d), c = f.sqrMagnitude() - radius * radius;
    float disc = b * b - 4 * a * c;
    if (disc < 0) return std::nullopt;
    // For a unit circle at the origin and a segment (-3, 0)..(1, 0), a is 16, b is -24, c is 8 and
    // disc is 64, so t is 16 / 32 = 0.5, the point (-1, 0).
    float t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || t > 1) return std::nullopt;
    return t;
  }
  if (points.size() < 3) return std::nullopt;
  std::optional<float> best;
  ForEachEdge(points, [&](Vector2 a, Vector2 b) {
    // A segment can cross several edges, and the edges come in outline order, so the smallest
    // fraction must be kept.
    if (auto t = SegmentHit(from, to, a, b); t && (!best || *t < *best)) best = t;
  });
  return best;
}

}  // namespace engine
