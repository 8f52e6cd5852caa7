#pragma once
// The no-internet popup. Its retry button asks again; the popup goes away once the network is
// back (the game screen hides it on InternetConnection true).

#include "engine/ui/button.h"
#include "game/framework/ui_core.h"

class UIPopupInternet : public UICore {
 public:
  // The retry button, bound to CheckInternet on the first frame.
  engine::Handle<engine::Button> btnRetry;

  // Posts InternetConnection true when the network is reachable; nothing otherwise.
  void CheckInternet();

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
