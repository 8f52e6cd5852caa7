/*
 * Passes the picture's settings to a field visitor, after those of Graphic.
 */
#include "engine/ui/image.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/render2d/sprite.h"

namespace engine {

ENGINE_COMPONENT(Image);

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("sprite", sprite_);
  v("imageType", type_);  // "type" names the component in data files
  v("fillMethod", fillMethod_);
  v("fillOrigin", fillOrigin_);
  v("fillAmount", fillAmount_);
  v("fillClockwise", fillClockwise_);
  v("preserveAspect", preserveAspect_);
  // The visitor writes the member directly, so a loaded 1.5 is brought back to 1 here.
  if (v.loading()) SetFillAmount(fillAmount_);
}

}  // namespace engine
