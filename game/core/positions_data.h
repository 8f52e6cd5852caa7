#pragma once
// The tutorial hint's payload: world positions of the level's hint marks, in mark order.

#include <vector>

#include "engine/core/math.h"

struct PositionsData {
  std::vector<engine::Vector2> positions;
};
