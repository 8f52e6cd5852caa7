#pragma once
// Tween shortcuts of UI elements: anchored-position moves, group and graphic fades and colours.
// Each targets the element, so Tween::Kill(element) reaches it.

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Tween DOAnchorPos(RectTransform* t, Vector2 to, float duration);
Tween DOAnchorPosX(RectTransform* t, float to, float duration);
Tween DOAnchorPosY(RectTransform* t, float to, float duration);
Tween DOFade(CanvasGroup* group, float to, float duration);
// Images and texts are graphics.
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOColor(Graphic* graphic, Color to, float duration);

}  // namespace engine
