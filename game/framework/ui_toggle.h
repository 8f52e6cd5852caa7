#pragma once
// The game's settings toggle: wraps a UI toggle, keeps its state in the preferences (1 or 0 under
// the name its scene object bears), shows one of two objects for on and off, and lets other
// components listen to its changes. Without a bound UI toggle it reads as off and does nothing.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class UIToggle : public engine::Component {
 public:
  engine::Handle<engine::Toggle> toggle;
  engine::Handle<engine::Text> status;
  std::string keyOn = "On";
  std::string keyOff = "Off";
  bool autoSaveLoad = true;
  engine::Handle<engine::GameObject> toggleOn;
  engine::Handle<engine::GameObject> toggleOff;

  // The toggle, of any kind, created last (nullptr once it is gone).
  static UIToggle* instance() { return instance_.get(); }

  bool isOn() const;
  // Sets the bound toggle, which notifies its listeners when the state changes.
  void SetIsOn(bool on);
  // Whether a UI toggle is bound (a setting without one can be neither shown nor switched).
  bool hasToggle() const { return toggle.get() != nullptr; }

  // Creation step: binds the toggle and, with autoSaveLoad, restores the stored state.
  virtual void OnComponentCreate();
  // First-frame step: starts listening to the toggle and shows the on or off object.
  virtual void OnComponentStart();
  // Adds a listener of the toggle's changes (called with the new state); nothing without a toggle.
  virtual void OnChangedAction(std::function<void(bool)> action);
  // The toggle's own listener: stores the state, shows the on or off object and logs it.
  virtual void OnValueChanged(bool on);

  void Awake() override { OnComponentCreate(); }
  void Start() override { OnComponentStart(); }
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  // The key of the stored state: the object's name right now.
  const std::string& PrefKey() const { return gameObject()->name(); }
  void ShowState(bool on);

 private:
  static inline engine::Handle<UIToggle> instance_;
};
