/*
 * Hooks a vibration onto the toggle's change event, beside the base class's own listener.
 */
#include "game/framework/ui_vibrate.h"

#include "engine/core/registry.h"
#include "platform/haptics/haptics.h"

ENGINE_COMPONENT(UIVibrate);

void UIVibrate::OnComponentStart() {
  UIToggle::OnComponentStart();
  engine::Toggle* t = toggle.get();
  if (!t) return;
  // The handle lets the listener skip a component that is already gone.
  engine::Handle<UIVibrate> self(this);
  t->onValueChanged().AddListener([self](bool on) {
    if (UIVibrate* me = self.get()) me->ToggleVibrate(on);
  });
}

void UIVibrate::ToggleVibrate(bool on) {
  if (on) platform::Haptics::Vibrate();
}
