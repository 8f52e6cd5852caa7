/*
 * Looks up a graphic's rect transform and canvas afresh on each call, so nothing has to be updated
 * when the hierarchy changes.
 */
#include "engine/ui/graphic.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
  // Starts at the graphic's own object, so a canvas there counts.
  for (Transform* t = transform(); t; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
      if (c->enabled()) return c;
    }
  }
  return nullptr;
}

bool Graphic::Raycast(Vector2 world) const {
  RectTransform* rt = rectTransform();
  // Without a rect transform the graphic cannot be hit.
  return rt && rt->ContainsWorldPoint(world);
}

void Graphic::VisitFields(FieldVisitor& v) {
  v("color", color_);
  v("raycastTarget", raycastTarget_);
}

}  // namespace engine
