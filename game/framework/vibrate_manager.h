#pragma once
// Plays the game's haptic effect unless the vibration setting is off. The component created last
// serves the static Haptic; without one in the scene Haptic does nothing.

#include "engine/core/component.h"
#include "game/framework/ui_toggle.h"

class VibrateManager : public engine::Component {
 public:
  engine::Handle<UIToggle> vibrateToggle;

  static VibrateManager* instance() { return instance_.get(); }

  // The success pattern of the haptics library, when the vibration setting is absent or on.
  static void Haptic();

  void Awake() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  static inline engine::Handle<VibrateManager> instance_;
};
