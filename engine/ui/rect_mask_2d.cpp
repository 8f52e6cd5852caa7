/*
 * Adds no behaviour; for the pointer, the event system's Walk does the clipping.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(RectMask2D);

}  // namespace engine
