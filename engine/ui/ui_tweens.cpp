/*
 * Builds tweens from a getter and a setter for one property of a UI element, plus the target value
 * and duration. The accessors capture nothing and receive the element as an argument.
 */
#include "engine/ui/ui_tweens.h"

namespace engine {

Tween DOAnchorPos(RectTransform* t, Vector2 to, float duration) {
  return Tween::To(t, [](RectTransform& r) { return r.anchoredPosition(); }, [](RectTransform& r, Vector2 p) { r.SetAnchoredPosition(p); }, to, duration);
}
// The setter reads y afresh each time it runs, so a tween of y on the same element can run
// alongside without being overwritten.
Tween DOAnchorPosX(RectTransform* t, float to, float duration) {
  return Tween::To(
      t, [](RectTransform& r) { return r.anchoredPosition().x; },
      [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.anchoredPosition().y}); }, to, duration);
}
Tween DOAnchorPosY(RectTransform* t, float to, float duration) {
  return Tween::To(
      t, [](RectTransform& r) { return r.anchoredPosition().y; },
      [](RectTransform& r, float y) { r.SetAnchoredPosition({r.anchoredPosition().x, y}); }, to, duration);
}
Tween DOFade(CanvasGroup* group, float to, float duration) {
  return Tween::To(group, [](CanvasGroup& g) { return g.alpha(); }, [](CanvasGroup& g, float a) { g.SetAlpha(a); }, to, duration);
}
// A graphic's alpha is part of its colour, so the accessors pass the whole colour.
Tween DOFade(Graphic* graphic, float to, float duration) {
  return Tween::ToAlpha(graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, to, duration);
}
Tween DOColor(Graphic* graphic, Color to, float duration) {
  return Tween::To(graphic, [](Graphic& g) { return g.color(); }, [](Graphic& g, Color c) { g.SetColor(c); }, to, duration);
}

}  // namespace engine
