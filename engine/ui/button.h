#pragma once
// A push button: a click on it runs its listeners while it is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UIEvent<>& onClick() { return onClick_; }

  void OnPointerClick(PointerEventData& data) override;

 private:
  UIEvent<> onClick_;
};

}  // namespace engine
