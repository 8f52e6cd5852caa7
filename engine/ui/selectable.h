#pragma once
// Base of the UI controls: whether the control reacts (its own flag and the canvas groups above
// it), and selection when it is pressed.

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Its own flag, and every canvas group above it lets controls react.
  bool IsInteractable() const;
  bool IsActive() const { return isActiveAndEnabled(); }
  // Held down by the pointer right now.
  bool isPressed() const { return pressed_; }

  RectTransform* rectTransform() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override {}
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
