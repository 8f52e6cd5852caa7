#pragma once
// The local-notification sample: asks for the permission to post notifications, registers a
// channel and schedules one notification 10 s ahead under an explicit id. It talks to the device's
// notification facility only, not to the SDK.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace samples {

class TestAndroidNotification {
 public:
  static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";

  // Asks for the permission when the app lacks it and waits one frame; ends at once otherwise.
  static engine::Routine RequestPermission();
  static void RegisterChannel(const std::string& channelId);
  static void SendNotification(int id, const std::string& title, const std::string& channelId,
                               const std::function<void(const std::string&)>& successCallBack);
};

class SendNotificationController : public engine::Component {
 public:
  std::string channelId = "demo_notification";
  engine::Handle<engine::Text> txtId;

  void SendWithAndroid();

  void Start() override { SendWithAndroid(); }
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace samples
