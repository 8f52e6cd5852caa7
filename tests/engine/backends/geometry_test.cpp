// Fill shapes of filled images and the triangles of thick lines.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/backends/draw_geometry.h"

namespace engine::render {
namespace {

using Method = Image::FillMethod;

// Area and centroid of a fan around its first point.
struct Shape {
  // Stays 0 for a fan of fewer than three points, and the centroid then keeps its default.
  double area = 0;
  Vector2 centroid;
};
// Sums the triangles (0, i, i + 1) by absolute area, so either winding gives the same result;
// triangles that overlap would count twice. The centroid is the mean of the triangles' centroids,
// weighted by area.
Shape Measure(const std::vector<Vector2>& fan) {
  Shape s;
  double cx = 0, cy = 0;
  // Written with i + 1 on the left because size() - 1 is unsigned and would wrap on an empty fan.
  for (size_t i = 1; i + 1 < fan.size(); ++i) {
    const Vector2 a = fan[0], b = fan[i], c = fan[i + 1];
    const double t = std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    s.area += t;
    cx += t * (a.x + b.x + c.x) / 3;
    cy += t * (a.y + b.y + c.y) / 3;
  }
  if (s.area > 0) s.centroid = {static_cast<float>(cx / s.area), static_cast<float>(cy / s.area)};
  return s;
}

// Area alone would not reveal a wrong origin or direction, so the centroid is compared too.
// Radial360 from origin 1, counter-clockwise by 0.125, is the triangle (0.5, 0.5), (1, 0.5), (1,
// 1): area 0.125, centroid (2.5 / 3, 2 / 3).
TEST(FillPolygon, CoversTheFilledShareOfTheImage) {
  struct Case {
    Method method;
    int origin;
    float amount;
    bool clockwise;
    double area;
    Vector2 centroid;
  };
  const Case cases[] = {
      {Method::Horizontal, 0, 0.25f, true, 0.25, {0.125f, 0.5f}},
      {Method::Horizontal, 1, 0.25f, true, 0.25, {0.875f, 0.5f}},
      {Method::Vertical, 0, 0.5f, true, 0.5, {0.5f, 0.25f}},
      {Method::Vertical, 1, 0.5f, true, 0.5, {0.5f, 0.75f}},
      {Method::Radial360, 0, 0.25f, true, 0.25, {0.25f, 0.25f}},   // bottom, clockwise: lower left
      {Method::Radial360, 0, 0.25f, false, 0.25, {0.75f, 0.25f}},  // bottom, counter-clockwise: lower right
      {Method::Radial360, 2, 0.5f, true, 0.5, {0.75f, 0.5f}},      // top, clockwise: right half
      {Method::Radial360, 1, 0.125f, false, 0.125, {0.8333f, 0.6667f}},
      {Method::Radial360, 0, 1.0f, true, 1.0, {0.5f, 0.5f}},
      {Method::Radial90, 0, 0.5f, true, 0.5, {0.3333f, 0.6667f}},  // lower left corner, clockwise from up
      {Method::Radial90, 0, 1.0f, false, 1.0, {0.5f, 0.5f}},
      {Method::Radial180, 0, 0.5f, false, 0.5, {0.75f, 0.5f}},     // bottom edge, counter-clockwise from the right
      {Method::Radial180, 0, 0.0f, false, 0.0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount " << c.amount << " cw " << c.clockwise);
    const auto fan = FillPolygon(c.method, c.origin, c.amount, c.clockwise);
    const Shape s = Measure(fan);
    EXPECT_NEAR(s.area, c.area, 1e-4);
    if (c.area > 0) {
      EXPECT_NEAR(s.centroid.x, c.centroid.x, 1e-3);
      EXPECT_NEAR(s.centroid.y, c.centroid.y, 1e-3);
    }
    for (Vector2 p : fan) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, 1);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, 1);
    }
  }
}

TEST(Polyline, IsWholeTrianglesAndSkipsRepeatedPoints) {
  std::vector<SDL_Vertex> out;
  const LinePoint points[] = {{{10, 10}, 4, Color::red()}, {{10, 10}, 4, Color::red()}, {{30, 10}, 4, Color::red()}};
  AppendPolyline(out, points);
  EXPECT_EQ(out.size() % 3, 0u);
  for (const SDL_Vertex& v : out) {
    // The first two points coincide; a direction worked out from that zero-length piece would be 0
    // / 0, and the NaN would show here.
    EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
    EXPECT_GE(v.position.x, 10 - 3.01f);
    EXPECT_LE(v.position.x, 30 + 3.01f);
  }
  // Emptied so that the last check sees only what the single point adds. One point makes no
  // segment, so that must be nothing.
  out.clear();
  const LinePoint single[] = {{{5, 5}, 0, Color::red()}};
  AppendPolyline(out, single);
  EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace engine::render
