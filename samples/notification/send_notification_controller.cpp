/*
 * Schedules one notification as soon as the component starts, then shows its id in a label. The
 * channel is registered before the notification is sent, because Android 8 and later do not show a
 * notification whose channel does not exist. Only the permission request is a coroutine; the other
 * steps run straight through in one call.
 */
#include "samples/notification/send_notification_controller.h"

#include <chrono>

#include "engine/core/fields.h"
#include "engine/core/local_clock.h"
#include "engine/core/registry.h"
#include "engine/device/local_notifications.h"
#include "engine/device/permissions.h"

namespace samples {

engine::Routine TestAndroidNotification::RequestPermission() {
  if (engine::Permissions::HasUserAuthorizedPermission(kPermission)) co_return;
  engine::Permissions::RequestUserPermission(kPermission);
  co_await engine::WaitForNextFrame{};
}

void TestAndroidNotification::RegisterChannel(const std::string& channelId) {
  engine::NotificationChannel channel;
  channel.id = channelId;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = engine::NotificationImportance::Default;
  engine::LocalNotifications::RegisterChannel(channel);
}

// The callback runs as soon as the notification is handed over, with the id as text (1 gives "1").
// It does not mean that the notification has appeared, which is due 10 seconds later. An empty
// callback is skipped.
void TestAndroidNotification::SendNotification(int id, const std::string& title, const std::string& channelId,
                                               const std::function<void(const std::string&)>& successCallBack) {
  engine::LocalNotification notification;
  notification.title = title;
  notification.text = "Your Text";
  notification.intentData = "Intent data";
  notification.fireTime = engine::LocalClock::Now() + std::chrono::seconds(10);
  engine::LocalNotifications::SendWithExplicitId(notification, channelId, id);
  if (successCallBack) successCallBack(std::to_string(id));
}

void SendNotificationController::SendWithAndroid() {
  // The steps below do not wait for the user's answer to the permission dialog.
  StartCoroutine(TestAndroidNotification::RequestPermission());
  TestAndroidNotification::RegisterChannel(channelId);
  const engine::Handle<SendNotificationController> self(this);
  TestAndroidNotification::SendNotification(1, "Test notification", channelId, [self](const std::string& id) {
    // The component and its label are resolved separately, since either may be missing.
    if (SendNotificationController* c = self.get()) {
      if (engine::Text* text = c->txtId.get()) text->SetText(id);
    }
  });
}

void SendNotificationController::VisitFields(engine::FieldVisitor& v) {
  v("channelId", channelId);
  v("txtId", txtId);
}

ENGINE_COMPONENT(SendNotificationController);

}  // namespace samples
