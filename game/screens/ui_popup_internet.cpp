/*
 * Posts the reachable network as an event when the retry button is tapped, and leaves hiding the
 * popup to a listener of that event.
 */
#include "game/screens/ui_popup_internet.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/util.h"

ENGINE_COMPONENT(UIPopupInternet);

void UIPopupInternet::CheckInternet() {
  if (Util::InternetConnection()) EventDispatcher::Instance()->PostEvent(EventID::InternetConnection, true);
}

void UIPopupInternet::Start() {
  // The listener keeps a handle, so a tap after this popup is gone does nothing.
  engine::Handle<UIPopupInternet> self(this);
  if (engine::Button* retry = btnRetry.get()) {
    retry->onClick().AddListener([self] {
      if (UIPopupInternet* me = self.get()) me->CheckInternet();
    });
  }
}

void UIPopupInternet::VisitFields(engine::FieldVisitor& v) {
  UICore::VisitFields(v);
  v("btnRetry", btnRetry);
}
