/*
 * Fills in the version text and binds the back button once, on start. Back posts HideSetting and
 * does not hide the panel here, so closing depends on a listener of that event.
 */
#include "game/screens/ui_setting.h"

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "game/framework/event_dispatcher.h"

ENGINE_COMPONENT(UISetting);

void UISetting::Start() {
  if (engine::Text* version = txtAppVersion.get()) version->SetText("Version: " + engine::Application::version());
  if (engine::Button* back = btnBack.get()) {
    back->onClick().AddListener([] { EventDispatcher::Instance()->PostEvent(EventID::HideSetting); });
  }
}

void UISetting::VisitFields(engine::FieldVisitor& v) {
  UICore::VisitFields(v);
  v("btnBack", btnBack);
  v("txtAppVersion", txtAppVersion);
}
