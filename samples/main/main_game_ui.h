#pragma once
// The hub's screen: the login facts, the update message and the user's properties, the buttons of
// the sub-scenes and the hub's log line.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace samples {

class MainGameUI : public engine::Component {
 public:
  engine::Handle<engine::Text> txtLoginStatus;
  engine::Handle<engine::Text> txtUpdateMessage;
  engine::Handle<engine::Text> txtDeviceId;
  engine::Handle<engine::Text> txtOS;
  engine::Handle<engine::Text> txtVersion;
  engine::Handle<engine::Text> txtPackageName;
  engine::Handle<engine::Text> txtSdkVersion;
  engine::Handle<engine::Text> txtIAPRevenue;
  engine::Handle<engine::Button> btnAdsInhouse;
  engine::Handle<engine::Button> btnLeaderboard;
  engine::Handle<engine::Button> btnNotification;
  engine::Handle<engine::Text> txtLog;

  void VisitFields(engine::FieldVisitor& v) override;
};

// Shows `value` in the text when the text is there.
void Show(const engine::Handle<engine::Text>& text, std::string value);

}  // namespace samples
