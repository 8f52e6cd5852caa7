/*
 * Routes clicks and setter calls through Set(), which ignores an unchanged value and updates the
 * graphic before listeners run.
 */
#include "engine/ui/toggle.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"

namespace engine {

ENGINE_COMPONENT(Toggle);

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

// Applies the current state to the graphic without notifying, since no Set() call may have run
// yet.
void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("isOn", isOn_);
  v("graphic", graphic);
}

}  // namespace engine
