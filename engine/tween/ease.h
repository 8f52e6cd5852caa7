#pragma once
// Easing curves and loop kinds of the tween library.

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };

// Restart: every cycle runs start to end. Yoyo: cycles alternate direction.
// Incremental: every cycle adds the change once more (a rotation of -360 turns further each loop).
enum class LoopType { Restart, Yoyo, Incremental };

// The curve's value at t in [0, 1] (0 at 0, 1 at 1).
float EaseValue(Ease ease, float t);

}  // namespace engine
