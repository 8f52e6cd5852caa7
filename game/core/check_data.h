#pragma once
// What a finished stroke hands to the judge: its line (world points) and whether it went over a
// hint area or a wall area.

#include "engine/core/object.h"
#include "engine/render2d/line_renderer.h"

struct CheckData {
  engine::Handle<engine::LineRenderer> lineRenderer;
  bool touchHint = false;
  bool touchWall = false;
};
