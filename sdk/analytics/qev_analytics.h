#pragma once
// The SDK's static analytics API: typed logs that end in LogEvent, the delivery table and the
// session-time report. Only the entry points the client calls are declared here so far.

#include <map>
#include <string>
#include <vector>

#include "sdk/analytics/event_type.h"
#include "sdk/models/counter_item.h"

namespace qev {

class QEVAnalytics {
 public:
  // The default event-delivery table.
  static std::map<std::string, analytics::EventType> InitEventType();
  static void CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType, const std::string& group,
                         const std::string& subGroup, const std::string& userType, const std::string& mainLevel);
  static void SessionTimeLog(bool isNewUser);
  static void TimePlayRealTimeLog(float timePlay);
};

}  // namespace qev
