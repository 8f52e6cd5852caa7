#pragma once
// Clips its descendants to its own rectangle, for drawing and for the pointer (scroll areas).

#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
