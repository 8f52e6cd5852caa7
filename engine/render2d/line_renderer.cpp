/*
 * Keeps the points of a line and reports the world box around them. Each point is fetched through
 * the checked getter, moved into world space where it is local, and gathered into a box that is
 * then widened for the stroke.
 */
#include "engine/render2d/line_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer);

// A negative count empties the list; without the clamp it would turn into a huge size_t.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("[LineRenderer] SetPosition: index " + std::to_string(index) + " out of bounds (" +
                    std::to_string(positionCount()) + " points)");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("[LineRenderer] GetPosition: index " + std::to_string(index) + " out of bounds (" +
                    std::to_string(positionCount()) + " points)");
    return {};
  }
  return positions_[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
  Vector3 p = GetPosition(index);
  return useWorldSpace_ ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  // Point 0 seeds the box below, so an empty list needs its own answer.
  if (positions_.empty()) return Bounds(transform()->position(), {0, 0, 0});
  Bounds box(WorldPosition(0), {0, 0, 0});
  for (int i = 1; i < positionCount(); ++i) box.Encapsulate(WorldPosition(i));
  // Widths 1 and -3 give 1.5 for x and y. It is added once the points are in world space, so the
  // object's scale does not change it.
  const float half = std::max(std::fabs(startWidth_), std::fabs(endWidth_)) * 0.5f;
  box.extents += Vector3{half, half, 0};
  return box;
}

void LineRenderer::VisitFields(FieldVisitor& v) {
  v("positions", positions_);
  v("startWidth", startWidth_);
  v("endWidth", endWidth_);
  v("startColor", startColor_);
  v("endColor", endColor_);
  v("sortingOrder", sortingOrder_);
  v("useWorldSpace", useWorldSpace_);
}

}  // namespace engine
