#pragma once
// An on / off switch. A click flips it while it is interactable. Listeners hear the new value, in
// the order they were added, only when the value changes. Its optional check graphic is shown
// while it is on.

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  bool isOn() const { return isOn_; }
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  UIEvent<bool>& onValueChanged() { return onValueChanged_; }

  Handle<Graphic> graphic;

  void OnPointerClick(PointerEventData& data) override;
  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  UIEvent<bool> onValueChanged_;
};

}  // namespace engine
