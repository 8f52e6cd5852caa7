#pragma once
// The rating popup: a row of five stars. Five stars stop every later offer and open the store
// page; fewer only close the popup.

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render2d/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/framework/ui_core.h"

class UIPopupRate : public UICore {
 public:
  static constexpr float kCloseDelay = 0.5f;

  // The star row, left to right; a button on a star's object rates with that many stars.
  std::vector<engine::Handle<engine::Image>> stars;
  // [0] an empty star, [1] a full one.
  std::vector<std::shared_ptr<engine::Sprite>> spr;
  engine::Handle<engine::GameObject> native;

  void Rate(int star);
  // Stores "rate" = 1 (at once) when isFinish; false does nothing.
  void SaveActivityTime(bool isFinish);

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Tween closing_;
};
