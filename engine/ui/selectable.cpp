/*
 * Tracks whether button 0 holds a control down, and selects the control's object when such a press
 * lands on it.
 */
#include "engine/ui/selectable.h"

#include "engine/core/fields.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(transform()); }

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  pressed_ = true;
  if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

// Not gated by IsInteractable(), so a control switched off while held still lets go.
void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button == 0) pressed_ = false;
}

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::VisitFields(FieldVisitor& v) { v("interactable", interactable_); }

}  // namespace engine
