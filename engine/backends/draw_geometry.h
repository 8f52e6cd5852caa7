#pragma once
// Triangle lists for the 2D renderer: thick polylines with round joins and caps, quads mapped onto
// four corners, and the visible part of a filled image. Positions are in target pixels (y down).

#include <SDL2/SDL.h>

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace engine::render {

struct LinePoint {
  Vector2 position;
  float width = 1;  // pixels
  Color color;
};

SDL_Color ToSdlColor(Color c);

// A quad per segment and a disc at every point (round joins and caps), edges feathered over
// `feather` pixels so they read smooth. Appends whole triangles.
void AppendPolyline(std::vector<SDL_Vertex>& out, std::span<const LinePoint> points, float feather = 1.0f);

// Where the corners of a unit square land: bottom-left, top-left, top-right, bottom-right.
struct Quad {
  Vector2 corners[4];
  // Bilinear inside the quad; u runs left to right, v bottom to top.
  Vector2 At(Vector2 uv) const;
};

// The visible part of a filled image as a fan around its first point, in unit-square coordinates
// (x right, y up). Empty when nothing shows.
std::vector<Vector2> FillPolygon(Image::FillMethod method, int origin, float amount, bool clockwise);

// Triangles of a fan (points[0] the hub) mapped through `quad`, with texture coordinates from
// `uv` (a quad in texture space) and one colour.
void AppendFan(std::vector<SDL_Vertex>& out, std::span<const Vector2> points, const Quad& quad, const Quad& uv, SDL_Color color);

}  // namespace engine::render
