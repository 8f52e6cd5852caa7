#pragma once
// The SDK's static analytics API. Every typed log builds its parameters in a fixed order and ends in
// LogEvent, which stamps the server-corrected time and the SDK version and hands the event to the
// send-now or the batch queue by the client's delivery table. The session-time report is a request
// of its own. While no SDK client exists every log is dropped.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/local_clock.h"
#include "sdk/analytics/ad_enums.h"
#include "sdk/analytics/analytics_enums.h"
#include "sdk/analytics/event_type.h"
#include "sdk/base/request_info.h"
#include "sdk/core/event_queue.h"
#include "sdk/models/counter_item.h"
#include "sdk/models/parameter.h"
#include "sdk/utilities/ticks.h"

namespace qev {

class QEVClient;

// A date and time as a caller holds it: local wall time unless marked as UTC.
struct KindedDateTime {
  DateTime value;
  bool isUtc = false;

  // A date-time of the engine's local clock.
  static KindedDateTime FromLocal(engine::LocalDateTime local) {
    return {DateTime(std::chrono::duration_cast<Ticks>(local.time_since_epoch())), false};
  }
};

class QEVAnalytics {
 public:
  // The default event-delivery table.
  static std::map<std::string, analytics::EventType> InitEventType();

  // Empty-named parameters are dropped with an error line; a blank event name drops the event.
  static void LogEvent(const std::string& eventName, std::vector<Parameter> parameters);

  static void LevelLog(const std::string& currentLevel, analytics::LevelTrackingStatus levelStatus, int duration,
                       const std::string& group = "", const std::string& userType = "", const std::string& subGroup = "");
  // Measures the duration itself: start starts the level, any other status ends it.
  static void LevelLog(const std::string& currentLevel, analytics::LevelTrackingStatus levelStatus,
                       const std::string& group = "", const std::string& userType = "", const std::string& subGroup = "");

  static void LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                  analytics::LevelTrackingStatus levelStatus, int duration, const std::string& group = "",
                                  const std::string& userType = "", const std::string& subGroup = "",
                                  const std::string& mainLevel = "");
  static void LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                  analytics::LevelTrackingStatus levelStatus, const std::string& group = "",
                                  const std::string& userType = "", const std::string& subGroup = "",
                                  const std::string& mainLevel = "");

  static void TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                           analytics::TaskQuestStatus status, int duration, const std::string& group = "",
                           const std::string& userType = "", const std::string& subGroup = "");
  // start starts the task, candone reads it, done reads and forgets it.
  static void TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                           analytics::TaskQuestStatus status, const std::string& group = "",
                           const std::string& userType = "", const std::string& subGroup = "");

  static void AdImpressionLog(const std::string& targetLevel, const std::string& adPlatform, const std::string& adSource,
                              const std::string& adType, double value, const std::string& group = "",
                              const std::string& userType = "", const std::string& subGroup = "");
  static void AdImpressionLog(const std::string& targetLevel, analytics::AdPlatform adPlatform, const std::string& adSource,
                              const std::string& adType, double value, const std::string& group = "",
                              const std::string& userType = "", const std::string& subGroup = "");

  static void AdsLog(const std::string& targetLevel, int adType, const std::string& adWhere, const std::string& group,
                     const std::string& userType, analytics::AdActionType actionType, const std::string& subGroup = "");
  static void AdsLog(const std::string& targetLevel, analytics::AdType adType, const std::string& adWhere,
                     const std::string& group, const std::string& userType, analytics::AdActionType actionType,
                     const std::string& subGroup = "");

  static void ResourceLog(const std::string& targetLevel, analytics::FlowType flowType, const std::string& currency,
                          const std::string& source, const std::string& sourceDetail, std::int64_t amount,
                          const std::string& group = "", const std::string& userType = "", const std::string& subGroup = "");

  static void FunnelLog(const std::string& funnelName, int priority, const std::string& actionName,
                        const std::string& group = "", const std::string& subGroup = "", const std::string& userType = "");

  // Values are summed per counter name, in the order the names first occur.
  static void CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType, const std::string& group,
                         const std::string& subGroup, const std::string& userType, const std::string& mainLevel);

  static void NotificationLocalClickLog(const std::string& channelId, const std::string& notificationId,
                                        const std::string& data, const std::string& title,
                                        const std::optional<KindedDateTime>& deliverTime);

  // The session-time report (the client's): always ends the current session.
  static void SessionTimeLog(bool isNewUser);
  // Its request, for the client to send; the session ends all the same. None without a client or
  // when the session lasted no whole second.
  static std::optional<RequestInfo> SessionTimeRequest(bool isNewUser);
  // Whole seconds of real-time play, when there is at least one (the client's).
  static void TimePlayRealTimeLog(float timePlay);

  // Member names of the enums sent by name; a value outside an enum gives its number.
  static std::string ToText(analytics::LevelTrackingStatus status);
  static std::string ToText(analytics::TaskQuestStatus status);
  static std::string ToText(analytics::AdPlatform platform);

 private:
  static std::string LogSessionTimeUrl();
  // An event whose parameters start with "utcTime" and "sdkVersion".
  static EventWriter Stamped(const QEVClient& client, std::string_view eventName);
  // Hands the finished event to the send-now or the batch queue by the client's table.
  static void Deliver(QEVClient& client, EventWriter& event);
};

}  // namespace qev
