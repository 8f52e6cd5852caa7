#pragma once
// The first-run country choice: a tap marks one country; the confirm button fades in on the first
// choice and, pressed, records the first opening and starts the intro. The choice is not stored.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render2d/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/button_country.h"

class IntroManager;

class SelectCountry : public engine::Component {
 public:
  static constexpr float kFadeTime = 0.75f;

  std::vector<engine::Handle<ButtonCountry>> lstBtn;
  std::shared_ptr<engine::Sprite> spriteSelect;
  std::shared_ptr<engine::Sprite> spriteNotSelect;
  engine::Handle<engine::Button> btnV;
  engine::Handle<engine::CanvasGroup> canvasBtn;
  engine::Handle<IntroManager> intro;

  void SetListener();
  // The choice of button `index`.
  void Choose(size_t index);
  void FadeButtonOpacity(float duration);
  void SetNotClick();
  void SetColorImage(engine::Image* image, engine::Text* label, bool active);
  void ClickV();

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
