/*
 * Holds the settings of a picture and does no drawing itself. The setters store what they are
 * given, apart from the fill amount, which is clamped.
 */
#pragma once
// A UI picture: a sprite tinted by the colour, drawn whole, nine-sliced, tiled or partly filled.

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

// A declaration is enough here, since a shared_ptr member does not need the complete type.
class Sprite;

class Image : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
  Type type() const { return type_; }
  void SetType(Type type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  // 0..1; values outside are clamped.
  float fillAmount() const { return fillAmount_; }
  // An amount of 1.5 is stored as 1 and -0.2 as 0. VisitFields also uses this after loading.
  void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool on) { preserveAspect_ = on; }

  void VisitFields(FieldVisitor& v) override;

 private:
  // Shared ownership keeps the sprite alive while the image uses it; null until one is set.
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
