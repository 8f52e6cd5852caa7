#pragma once
// The settings panel: the sound, music and vibration toggles (scene objects the managers read),
// the app's version and a back button.

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework/ui_core.h"

class UISetting : public UICore {
 public:
  engine::Handle<engine::Button> btnBack;
  engine::Handle<engine::Text> txtAppVersion;

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
