/*
 * A click runs the listeners only for button 0 on an active, interactable control.
 */
#include "engine/ui/button.h"

#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsActive() || !IsInteractable()) return;
  onClick_.Invoke();
}

}  // namespace engine
