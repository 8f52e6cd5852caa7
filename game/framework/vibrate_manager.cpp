#include "game/framework/vibrate_manager.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "platform/haptics/haptics.h"

ENGINE_COMPONENT(VibrateManager);

void VibrateManager::Awake() { instance_ = this; }

void VibrateManager::Haptic() {
  VibrateManager* manager = instance_.get();
  if (!manager || manager->isDestroying()) return;
  // A setting without a bound UI toggle cannot be switched off, so it counts as absent.
  UIToggle* setting = manager->vibrateToggle.get();
  if (setting && setting->hasToggle() && !setting->isOn()) return;
  platform::Haptics::Haptic(platform::HapticTypes::Success, false, false, -1);
}

void VibrateManager::VisitFields(engine::FieldVisitor& v) { v("vibrateToggle", vibrateToggle); }
