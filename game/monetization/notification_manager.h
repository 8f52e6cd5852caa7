#pragma once
// The game's local re-engagement notifications: one, three and seven days ahead at 08:00 local
// time, with a text drawn at random that names the player's progress. At start it registers its
// channel and cancels every notification scheduled before; each finished level schedules the three
// anew (or updates them).

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/device/local_notifications.h"

namespace Mobile_Notification {
inline constexpr int D1_Push_Id = 10001;
inline constexpr int D3_Push_Id = 10002;
inline constexpr int D7_Push_Id = 10003;
inline constexpr int Daily_Push_Id = 10004;
inline constexpr const char* content_1 = "Yesterday, you pass level {0}, let's make new goals!";
inline constexpr const char* content_2 = "Great mind-challenging are waiting for you \U0001F970";
inline constexpr const char* content_3 = "We just update more level, let's explore \u2764";
}  // namespace Mobile_Notification

class NotificationManager : public engine::Component {
 public:
  static constexpr const char* kChannelId = "LocalPush";

  // Keep this component's object across scene loads.
  bool dontDestroyOnLoad = true;

  // The first manager created, or null.
  static NotificationManager* instance() { return instance_.get(); }
  // The message formats of notifications 10001 to 10003 and of 10004; filled on the first frame.
  static inline std::vector<std::string> normalCotent;
  static inline std::vector<std::string> dailyrewardCotent;
  static engine::NotificationChannel NotificationChannel();

  // Schedules the day-1, day-3 and day-7 notifications.
  static void SetupLocalPush();
  // Schedules (or updates) one notification `days` days from today's midnight plus hours and minutes.
  static void SetupPushNotify(int notificationId, int days, int hours, int minutes);
  // Starts the facility, registers the channel and cancels what was scheduled before.
  static void Initialize();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  static inline engine::Handle<NotificationManager> instance_;
};
