#pragma once
// The update popup: the update check's message, an update button that opens the offered link
// and, unless the update is forced, a close button. It opens on UpdateVersionGame.

#include <string>
#include <string_view>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework/event_payload.h"
#include "game/framework/ui_core.h"
#include "game/screens/data_update_game.h"

class UIUpdatePopup : public UICore {
 public:
  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::Button> updateButton;
  engine::Handle<engine::Text> contentText;
  std::string link;
  std::string message;

  void Show(DataUpdateGame data);
  using UICore::Show;
  // Opens `link` when it may be opened (see IsOpenableLink); the popup stays.
  void UpdateClick();
  void CloseClick();
  // The listener of UpdateVersionGame (payload DataUpdateGame).
  void UpdateVersionGameHandler(const EventPayload& param);

  // An http or https address with a host and no blanks or control characters, or the app's own
  // store link.
  static bool IsOpenableLink(std::string_view url);

  void OnComponentCreate() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;
};
