#pragma once
// One button of the first-run country choice: its button, background, flag and label.

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ButtonCountry : public engine::Component {
 public:
  engine::Handle<engine::Button> btn;
  engine::Handle<engine::Image> img;
  engine::Handle<engine::Image> imgFlag;
  engine::Handle<engine::Text> text;

  engine::Button* Btn() const { return btn.get(); }
  engine::Image* Img() const { return img.get(); }
  engine::Text* Text() const { return text.get(); }
  void SetText(const engine::Handle<engine::Text>& label) { text = label; }

  void VisitFields(engine::FieldVisitor& v) override;
};
