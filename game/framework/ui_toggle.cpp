/*
 * Ties an engine Toggle to a pair of on and off objects and, with autoSaveLoad, to a stored
 * preference. OnComponentCreate restores the saved value, OnComponentStart adds the listener, and
 * from then on a change is saved, shown and logged.
 */
#include "game/framework/ui_toggle.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"

ENGINE_COMPONENT(UIToggle);

bool UIToggle::isOn() const {
  engine::Toggle* t = toggle.get();
  return t && t->isOn();
}

void UIToggle::SetIsOn(bool on) {
  if (engine::Toggle* t = toggle.get()) t->SetIsOn(on);
}

void UIToggle::OnComponentCreate() {
  instance_ = this;
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  engine::Toggle* t = toggle.get();
  if (!t || !autoSaveLoad) return;
  // The toggle's present state is the default when nothing is stored; a stored value other than 1
  // means off.
  int stored = engine::Prefs::GetInt(PrefKey(), t->isOn() ? 1 : 0);
  t->SetIsOn(stored == 1);
}

void UIToggle::OnComponentStart() {
  engine::Toggle* t = toggle.get();
  if (!t) {
    engine::Debug::LogWarning("[UIToggle] " + name() + " has no Toggle to bind");
    return;
  }
  // The listener keeps a handle, so a change arriving after this component is gone does nothing.
  engine::Handle<UIToggle> self(this);
  t->onValueChanged().AddListener([self](bool on) {
    if (UIToggle* me = self.get()) me->OnValueChanged(on);
  });
  // The saved value was restored before the listener existed, so the objects are brought in line
  // here.
  ShowState(t->isOn());
}

void UIToggle::OnChangedAction(std::function<void(bool)> action) {
  engine::Toggle* t = toggle.get();
  if (!t || !action) return;
  t->onValueChanged().AddListener(std::move(action));
}

void UIToggle::OnValueChanged(bool on) {
  if (autoSaveLoad) {
    engine::Prefs::SetInt(PrefKey(), on ? 1 : 0);
    engine::Prefs::Save();
  }
  ShowState(on);
  engine::Debug::Log(PrefKey() + " " + (on ? "True" : "False"));
}

void UIToggle::ShowState(bool on) {
  if (engine::GameObject* go = toggleOn.get()) go->SetActive(on);
  if (engine::GameObject* go = toggleOff.get()) go->SetActive(!on);
}

void UIToggle::VisitFields(engine::FieldVisitor& v) {
  v("toggle", toggle);
  v("status", status);
  v("keyOn", keyOn);
  v("keyOff", keyOff);
  v("autoSaveLoad", autoSaveLoad);
  v("toggleOn", toggleOn);
  v("toggleOff", toggleOff);
}
