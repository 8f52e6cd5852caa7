/*
 * When the component starts, it looks up the notification that launched the app, logs the click to
 * analytics and then reports the same launch to the OnLog listeners.
 */
#include "sdk/notification/notification_manager.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/device/local_notifications.h"
#include "sdk/analytics/qev_analytics.h"

ENGINE_COMPONENT_AS(qev::NotificationManager, "QEV.NotificationManager");

namespace qev {

void NotificationManager::Start() { GetLastNotification(); }

void NotificationManager::GetLastNotification() {
  // The listeners run inside the try as well, so a std::exception thrown by an OnLog handler also
  // ends up in OnException; one thrown by an OnException handler leaves Start.
  try {
    const auto launch = engine::LocalNotifications::LastNotificationIntent();
    // An ordinary launch without a tapped notification ends here and sends no analytics event.
    if (!launch) {
      if (!OnLog.empty()) OnLog.Invoke("GetLastNotificationIntent = null");
      return;
    }
    const auto& n = launch->notification;
    QEVAnalytics::NotificationLocalClickLog(launch->channel, std::to_string(launch->id), n.intentData, n.title,
                                            KindedDateTime::FromLocal(n.fireTime));
    if (!OnLog.empty()) {
      OnLog.Invoke("Channel: " + launch->channel + " - NotificationId: " + std::to_string(launch->id) + " - " +
                   engine::FormatDateTime(n.fireTime));
    }
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[QEV] NotificationManager exception: ") + e.what());
    if (!OnException.empty()) OnException.Invoke(e);
  }
}

}  // namespace qev
