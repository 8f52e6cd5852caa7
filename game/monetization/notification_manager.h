#pragma once
// The game's local re-engagement notifications. The entry point the game screen calls on a win is
// declared here; the notifications work fills it in (game/monetization/services_entry_points.cpp
// holds an empty body until then).

class NotificationManager {
 public:
  // Schedules the day-1, day-3 and day-7 notifications.
  static void SetupLocalPush();
};
