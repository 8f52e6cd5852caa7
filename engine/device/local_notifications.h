#pragma once
// The device's local notifications: channels, notifications scheduled by id with a fire time on the
// local clock, their status, and the notification whose tap launched the app.
//
// On the desktop this is a stand-in: the scheduled notifications are kept in "notifications.json"
// in the data folder (UseDataFolder), a notification counts as delivered once its fire time has
// passed on engine::LocalClock, and the launching notification is set by tests, or read at start
// from an optional "notification_launch.json" beside it ({"id": 10002}: that scheduled one).

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/local_clock.h"

namespace engine {

enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };
const char* ToString(NotificationStatus status);

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  std::string group;
  NotificationImportance importance = NotificationImportance::Default;
  bool enableVibration = false;
  bool enableLights = false;
  bool canShowBadge = false;
  bool canBypassDnd = false;
  std::vector<long long> vibrationPattern;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string intentData;
  std::string group;
  LocalDateTime fireTime{};
  std::optional<std::chrono::seconds> repeatInterval;
};

// A notification as the device keeps it: its id and channel beside its content.
struct ScheduledNotification {
  int id = 0;
  std::string channel;
  LocalNotification notification;
};

// The local date-time as notifications and their logs write it: "2026-12-31 08:00:00".
std::string FormatDateTime(LocalDateTime time);

class LocalNotifications {
 public:
  static bool Initialize();
  static void RegisterChannel(const NotificationChannel& channel);
  static void CancelAllScheduled();
  // Unavailable before Initialize; Unknown for an id never sent (or cancelled).
  static NotificationStatus StatusOf(int id);
  static void SendWithExplicitId(const LocalNotification& notification, const std::string& channel, int id);
  // Replaces the content and fire time of a notification already sent.
  static void UpdateScheduled(int id, const LocalNotification& notification, const std::string& channel);
  // The notification whose tap opened the app, if it was opened so.
  static std::optional<ScheduledNotification> LastNotificationIntent();

  // Stand-in side.
  static void UseDataFolder(std::filesystem::path folder);
  static void SetLaunchNotification(std::optional<ScheduledNotification> notification);
  static std::vector<ScheduledNotification> scheduled();
  static std::vector<NotificationChannel> channels();
  // Forgets everything but the data folder's file (tests; also at Engine::Reset).
  static void Reset();
};

}  // namespace engine
