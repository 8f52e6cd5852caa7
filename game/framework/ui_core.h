#pragma once
// Base of the game's panels and popups: finds the panel's animator and shows or hides through it.

#include <functional>

#include "engine/core/component.h"
#include "game/framework/ui_animation.h"

class UICore : public engine::Component {
 public:
  engine::Handle<UIAnimation> anim;

  // The animator's status (IsHide without one).
  UIAnimStatus state() const;

  // The creation step: takes the animator on the same object.
  virtual void OnComponentCreate();
  // Shows with playback on (a sliding panel enters from its end edge); onDone runs once the panel
  // and its child panels are shown.
  virtual void Show(std::function<void()> onDone);
  virtual void Hide();

  void Awake() final { OnComponentCreate(); }
  void VisitFields(engine::FieldVisitor& v) override;
};
