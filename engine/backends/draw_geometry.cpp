/*
 * Turns lines and partly filled images into SDL triangles appended to the caller's vector.
 * AppendPolyline draws quads between neighbouring points and then a disc on each point, with an
 * optional feather border that fades to alpha 0. Image fills take two steps: FillPolygon works in
 * the unit square and returns the visible part, and AppendFan maps those points through one Quad
 * for positions and another for texture coordinates.
 */
#include "engine/backends/draw_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::render {
namespace {

SDL_Vertex Vertex(Vector2 p, SDL_Color c, Vector2 uv = {}) { return SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}}; }

SDL_Color Transparent(SDL_Color c) { return SDL_Color{c.r, c.g, c.b, 0}; }

void Triangle(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// Two triangles over a, b, c, d in order around the quad.
void QuadStrip(std::vector<SDL_Vertex>& out, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, const SDL_Vertex& d) {
  Triangle(out, a, b, c);
  Triangle(out, a, c, d);
}

void Disc(std::vector<SDL_Vertex>& out, Vector2 centre, float radius, SDL_Color color, float feather) {
  if (radius <= 0) return;
  const float outer = radius + feather;
  // Aims at outer edges about 3 units long: radius 10 with feather 1 gives 2 * pi * 11 / 3 =
  // 23.04, so 24 segments. The limits keep tiny discs round and cap the cost of large ones.
  const int segments = std::clamp(static_cast<int>(std::ceil(2 * Mathf::PI * outer / 3.0f)), 8, 64);
  const SDL_Vertex hub = Vertex(centre, color);
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2 * Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
    const SDL_Vertex in0 = Vertex(centre + d0 * radius, color), in1 = Vertex(centre + d1 * radius, color);
    Triangle(out, hub, in0, in1);
    if (feather > 0) {
      QuadStrip(out, in0, Vertex(centre + d0 * outer, Transparent(color)), Vertex(centre + d1 * outer, Transparent(color)), in1);
    }
  }
}

}  // namespace

SDL_Color ToSdlColor(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
  return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void AppendPolyline(std::vector<SDL_Vertex>& out, std::span<const LinePoint> points, float feather) {
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const LinePoint& a = points[i];
    const LinePoint& b = points[i + 1];
    const Vector2 dir = (b.position - a.position).normalized();
    // Coinciding points give no direction to offset along; the disc pass below still covers the
    // spot.
    if (dir == Vector2{}) continue;
    const Vector2 n{-dir.y, dir.x};
    const float ha = a.width * 0.5f, hb = b.width * 0.5f;
    const SDL_Color ca = ToSdlColor(a.color), cb = ToSdlColor(b.color);
    const SDL_Vertex a0 = Vertex(a.position + n * ha, ca), a1 = Vertex(a.position - n * ha, ca);
    const SDL_Vertex b0 = Vertex(b.position + n * hb, cb), b1 = Vertex(b.position - n * hb, cb);
    // Both ends use their own half width, so widths 4 and 2 give a quad that tapers from 4 to 2.
    QuadStrip(out, a0, b0, b1, a1);
    if (feather > 0) {
      QuadStrip(out, a0, Vertex(a.position + n * (ha + feather), Transparent(ca)), Vertex(b.position + n * (hb + feather), Transparent(cb)), b0);
      QuadStrip(out, a1, Vertex(a.position - n * (ha + feather), Transparent(ca)), Vertex(b.position - n * (hb + feather), Transparent(cb)), b1);
    }
  }
  // Discs fill the gaps where segments meet at an angle and round off the ends. A lone point
  // becomes a dot.
  for (const LinePoint& p : points) Disc(out, p.position, p.width * 0.5f, ToSdlColor(p.color), feather);
}

Vector2 Quad::At(Vector2 uv) const {
  // Corners run bottom left, top left, top right, bottom right, so uv (0, 0) is corners[0] and (1,
  // 1) is corners[2].
  const Vector2 bottom = Vector2::LerpUnclamped(corners[0], corners[3], uv.x);
  const Vector2 top = Vector2::LerpUnclamped(corners[1], corners[2], uv.x);
  return Vector2::LerpUnclamped(bottom, top, uv.y);
}

namespace {

// Where a ray from `from` (inside or on the unit square) leaves the square.
Vector2 ExitPoint(Vector2 from, float angle) {
  const Vector2 d{std::cos(angle), std::sin(angle)};
  float t = Mathf::Infinity;
  // The nearest side hit wins. The thresholds matter at right angles: from (0, 0) at 90 degrees
  // the cosine can come out as a tiny negative value, and dividing by it would give t = 0 and fold
  // the point back onto the hub.
  if (d.x > 1e-6f) t = std::min(t, (1 - from.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, -from.x / d.x);
  if (d.y > 1e-6f) t = std::min(t, (1 - from.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, -from.y / d.y);
  if (!std::isfinite(t)) t = 0;
  return {std::clamp(from.x + d.x * t, 0.0f, 1.0f), std::clamp(from.y + d.y * t, 0.0f, 1.0f)};
}

struct Radial {
  Vector2 hub;
  float startDegrees;  // the counter-clockwise end of the sweep's range starts here
  float rangeDegrees;
};

Radial RadialFor(Image::FillMethod method, int origin) {
  // Wraps any origin into 0..3, negative ones too: -1 becomes 3.
  origin = ((origin % 4) + 4) % 4;
  switch (method) {
    case Image::FillMethod::Radial90: {
      static constexpr Radial table[] = {{{0, 0}, 0, 90}, {{0, 1}, -90, 90}, {{1, 1}, 180, 90}, {{1, 0}, 90, 90}};
      return table[origin];
    }
    case Image::FillMethod::Radial180: {
      static constexpr Radial table[] = {{{0.5f, 0}, 0, 180}, {{0, 0.5f}, -90, 180}, {{0.5f, 1}, 180, 180}, {{1, 0.5f}, 90, 180}};
      return table[origin];
    }
    default: {
      static constexpr Radial table[] = {{{0.5f, 0.5f}, -90, 360}, {{0.5f, 0.5f}, 0, 360}, {{0.5f, 0.5f}, 90, 360}, {{0.5f, 0.5f}, 180, 360}};
      return table[origin];
    }
  }
}

}  // namespace

std::vector<Vector2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0) return {};
  if (method == Image::FillMethod::Horizontal) {
    // Origin 1 fills from the far side: amount 0.25 covers x from 0.75 to 1.
    const float x0 = origin == 1 ? 1 - amount : 0, x1 = origin == 1 ? 1 : amount;
    return {{x0, 0}, {x0, 1}, {x1, 1}, {x1, 0}};
  }
  if (method == Image::FillMethod::Vertical) {
    const float y0 = origin == 1 ? 1 - amount : 0, y1 = origin == 1 ? 1 : amount;
    return {{0, y0}, {0, y1}, {1, y1}, {1, y0}};
  }
  const Radial r = RadialFor(method, origin);
  const float sweep = r.rangeDegrees * amount;
  // The sweep as a counter-clockwise interval [from, to] in degrees.
  const float from = clockwise ? r.startDegrees + r.rangeDegrees - sweep : r.startDegrees;
  // Clockwise takes the upper end of the range: Radial90 at origin 0 with amount 0.5 covers 45 to
  // 90 degrees, otherwise 0 to 45.
  const float to = from + sweep;
  std::vector<float> angles{from, to};
  static constexpr Vector2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  // Square corners inside the sweep have to be fan points, or the straight edge between
  // neighbouring exit points would cut them off. Angles are first turned into the 360 degrees from
  // `from` on: seen from the centre with from at 180, corner (0, 0) lies at -135 and becomes 225.
  for (Vector2 c : corners) {
    const Vector2 d = c - r.hub;
    if (d.sqrMagnitude() < 1e-8f) continue;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    while (a < from) a += 360;
    while (a - 360 >= from) a -= 360;
    if (a > from && a < to) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  std::vector<Vector2> fan{r.hub};
  for (float a : angles) fan.push_back(ExitPoint(r.hub, a * Mathf::Deg2Rad));
  return fan;
}

// Fanning from points[0] suits what FillPolygon returns: its rectangles are convex, and a radial
// hub sees its whole outline. Fewer than three points, such as the empty result for amount 0, add
// nothing.
void AppendFan(std::vector<SDL_Vertex>& out, std::span<const Vector2> points, const Quad& quad, const Quad& uv, SDL_Color color) {
  if (points.size() < 3) return;
  const SDL_Vertex hub = Vertex(quad.At(points[0]), color, uv.At(points[0]));
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    Triangle(out, hub, Vertex(quad.At(points[i]), color, uv.At(points[i])), Vertex(quad.At(points[i + 1]), color, uv.At(points[i + 1])));
  }
}

}  // namespace engine::render
