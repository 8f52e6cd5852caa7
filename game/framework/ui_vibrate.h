#pragma once
// A settings toggle that vibrates the device once when it is switched on.

#include "game/framework/ui_toggle.h"

class UIVibrate : public UIToggle {
 public:
  void OnComponentStart() override;
  // Listener of the toggle: one plain vibration when switched on.
  void ToggleVibrate(bool on);
};
