#pragma once
// Base of every visible UI element (images, raw images, texts): a colour and whether the element
// is a target for the pointer. Its area is its rect transform's rectangle.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  RectTransform* rectTransform() const;
  // The nearest enabled canvas up the hierarchy, or nullptr.
  Canvas* canvas() const;
  // Whether a world-space point lies on this graphic.
  virtual bool Raycast(Vector2 world) const;

  void VisitFields(FieldVisitor& v) override;

 private:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

}  // namespace engine
