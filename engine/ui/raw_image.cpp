/*
 * Passes the texture and its visible part to a field visitor, after the fields of Graphic.
 */
#include "engine/ui/raw_image.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/render2d/texture.h"

namespace engine {

ENGINE_COMPONENT(RawImage);

void RawImage::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("texture", texture_);
  v("uvRect", uvRect_);
}

}  // namespace engine
