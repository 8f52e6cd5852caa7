/*
 * Copies local positions between index-matched transforms, so each target is placed relative to
 * its own parent.
 */
#include "game/framework/shape_transform.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"

ENGINE_COMPONENT(ShapeTransform);

ShapeTransform* ShapeTransform::SetChildPos(const std::vector<engine::Transform*>* transforms) {
  if (!transforms) return this;
  // The shorter list sets the range: five anchors and three targets visit indices 0 to 2.
  for (size_t i = 0; i < posList.size() && i < transforms->size(); ++i) {
    engine::Transform* from = posList[i].get();
    engine::Transform* to = (*transforms)[i];
    if (from && to) to->SetLocalPosition(from->localPosition());
  }
  return this;
}

void ShapeTransform::VisitFields(engine::FieldVisitor& v) {
  v("steps", steps);
  v("posList", posList);
}
