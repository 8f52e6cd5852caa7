/*
 * Forwards show and hide requests to the UIAnimation found on the same object in
 * OnComponentCreate, and logs an error when there is none.
 */
#include "game/framework/ui_core.h"

#include <string>
#include <utility>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

ENGINE_COMPONENT(UICore);

UIAnimStatus UICore::state() const {
  const UIAnimation* a = anim.get();
  return a ? a->Status() : UIAnimStatus::IsHide;
}

void UICore::OnComponentCreate() { anim = GetComponent<UIAnimation>(); }

// Without an animator onDone is dropped, so a caller waiting on it gets only the logged error.
void UICore::Show(std::function<void()> onDone) {
  UIAnimation* a = anim.get();
  if (!a) {
    engine::Debug::LogError("[UICore] " + name() + " has no UIAnimation to show");
    return;
  }
  a->Show(UIAnimation::TweenCallback{}, std::move(onDone), true);
}

void UICore::Hide() {
  UIAnimation* a = anim.get();
  if (!a) {
    engine::Debug::LogError("[UICore] " + name() + " has no UIAnimation to hide");
    return;
  }
  a->Hide();
}

void UICore::VisitFields(engine::FieldVisitor& v) { v("anim", anim); }
