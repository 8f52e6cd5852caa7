/*
 * Turns game happenings into named analytics events and queues them on the SDK client. A typed log
 * fetches the client, gets an event from Stamped, adds its fields and passes it to Deliver, which
 * picks the queue; CounterLog instead builds a parameter list for LogEvent. Overloads without a
 * duration first start or read a timer in the duration trackers, then forward to the overload that
 * takes one. The session time travels differently, as a GET request built by SessionTimeRequest
 * and run as a coroutine on the client.
 */
#include "sdk/analytics/qev_analytics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "engine/core/log.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/text.h"

namespace qev {

using analytics::EventType;

namespace {

// Empty text counts as blank too, as the search then finds nothing. Only these six ASCII
// characters are seen as white space.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\n\v\f\r") == std::string::npos; }

// The static local asks the client class for the version once, on first use, and every later event
// reuses that string.
const std::string& SdkVersion() {
  static const std::string version = QEVClient::GetSDKVersion();
  return version;
}

// Gives an enum's number as text, so AdActionType::click becomes "2". The cast is needed because
// std::to_string takes no scoped enum.
template <class E>
std::string Number(E value) {
  return std::to_string(static_cast<long long>(value));
}

// Local wall time to UTC by the device's time zone; a time the zone cannot place stays as it is.
DateTime LocalToUtc(DateTime local) {
  using namespace std::chrono;
  // Rounding down, not toward zero, keeps the time of day non-negative even for dates before the
  // epoch.
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<Ticks> time{local - day};
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so 2024-03-05 is stored as 124, 2 and 5.
  fields.tm_year = static_cast<int>(date.year()) - 1900;
  fields.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
  fields.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
  fields.tm_hour = static_cast<int>(time.hours().count());
  fields.tm_min = static_cast<int>(time.minutes().count());
  fields.tm_sec = static_cast<int>(time.seconds().count());
  // A negative flag lets mktime work out whether daylight saving applies on that date; a fixed 0
  // would shift summer times in zones that use it.
  fields.tm_isdst = -1;
  const std::time_t utc = std::mktime(&fields);
  if (utc == static_cast<std::time_t>(-1)) return local;
  // mktime knows whole seconds only, so the fraction split off above is added back: a time ending
  // in 30.25 s keeps its 0.25 s.
  return DateTime(duration_cast<Ticks>(seconds(utc))) + time.subseconds();
}

}  // namespace

// The keys must match the event names given to Stamped letter for letter, because Deliver looks
// them up by that text. A name missing from the client's table is batched, so only SendNow entries
// change where an event goes.
std::map<std::string, EventType> QEVAnalytics::InitEventType() {
  return {
      {"level_log", EventType::SendBatch},
      {"level_log_for_mini_game", EventType::SendBatch},
      {"task_quest_log", EventType::SendBatch},
      {"ad_impression_log", EventType::SendBatch},
      {"ads_log", EventType::SendBatch},
      {"resource_log", EventType::SendBatch},
      {"session_time_log", EventType::SendBatch},
      {"funnel_log", EventType::SendNow},
      {"counter_log", EventType::SendNow},
      {"notification_local_click", EventType::SendNow},
  };
}

// These strings are sent as the levelStatus field, so editing one changes the reported data, not
// just a label. The final return serves values outside the enum.
std::string QEVAnalytics::ToText(analytics::LevelTrackingStatus status) {
  switch (status) {
    case analytics::LevelTrackingStatus::start: return "start";
    case analytics::LevelTrackingStatus::win: return "win";
    case analytics::LevelTrackingStatus::lose: return "lose";
    case analytics::LevelTrackingStatus::quit: return "quit";
  }
  return Number(status);
}

std::string QEVAnalytics::ToText(analytics::TaskQuestStatus status) {
  switch (status) {
    case analytics::TaskQuestStatus::start: return "start";
    case analytics::TaskQuestStatus::candone: return "candone";
    case analytics::TaskQuestStatus::done: return "done";
  }
  return Number(status);
}

// Serves the AdImpressionLog overload that takes the enum; the other overload sends whatever
// platform text its caller passes.
std::string QEVAnalytics::ToText(analytics::AdPlatform platform) {
  switch (platform) {
    case analytics::AdPlatform::Ironsource: return "Ironsource";
    case analytics::AdPlatform::Applovin: return "Applovin";
    case analytics::AdPlatform::GoogleMobileAds: return "GoogleMobileAds";
  }
  return Number(platform);
}

// The time is read when the event is built, so waiting in the batch queue does not alter it. It
// comes from the client's server clock, not directly from the device.
EventWriter QEVAnalytics::Stamped(const QEVClient& client, std::string_view eventName) {
  EventWriter event(eventName);
  event.Add("utcTime", ToTicks(client.GetServerUtcTime()));
  event.Add("sdkVersion", SdkVersion());
  return event;
}

// Must be called last, once all fields are added, because the event is packed here. An unlisted
// name falls to the batch queue like a SendBatch one.
void QEVAnalytics::Deliver(QEVClient& client, EventWriter& event) {
  const auto& table = client.EventTypes();
  const auto kind = table.find(std::string(event.eventName()));
  if (kind != table.end() && kind->second == EventType::SendNow) {
    client.AddPackedLogRequestNowToQueue(event.Packed());
  } else {
    client.AddPackedLogRequestToQueue(event.Packed());
  }
}

void QEVAnalytics::LogEvent(const std::string& eventName, std::vector<Parameter> parameters) {
  QEVClient* client = QEVClient::GetInstance();
  // Tested before the name, so without a client even a blank event name leaves no error line.
  if (!client) return;
  if (IsBlank(eventName)) {
    engine::Debug::LogError("eventName is null or empty!!");
    return;
  }
  EventWriter event = Stamped(*client, eventName);
  for (const Parameter& parameter : parameters) {
    // Only an empty name is refused here; unlike the event name, one made of spaces passes. The
    // bad parameter is skipped and the rest of the event still goes out.
    if (parameter.name.empty()) {
      engine::Debug::LogError("Parameter name is null or empty!!");
      continue;
    }
    event.Add(parameter.name, parameter.value);
  }
  Deliver(*client, event);
}

// Sends the duration as given and touches no timer. The arguments come as group, userType,
// subGroup, but the fields are added as group, subGroup, userType.
void QEVAnalytics::LevelLog(const std::string& currentLevel, analytics::LevelTrackingStatus levelStatus, int duration,
                            const std::string& group, const std::string& userType, const std::string& subGroup) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "level_log");
  event.Add("currentLevel", currentLevel);
  event.Add("levelStatus", ToText(levelStatus));
  event.Add("duration", duration);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  Deliver(*client, event);
}

void QEVAnalytics::LevelLog(const std::string& currentLevel, analytics::LevelTrackingStatus levelStatus,
                            const std::string& group, const std::string& userType, const std::string& subGroup) {
  // A start event reports 0; win, lose and quit report what EndLevel returns. The tracker is
  // called before any client check, so timing goes on even while logs are dropped.
  int duration = 0;
  if (levelStatus == analytics::LevelTrackingStatus::start) {
    QEVLevelDuration::StartLevel(currentLevel);
  } else {
    duration = QEVLevelDuration::EndLevel(currentLevel);
  }
  // The int argument selects the overload above, so this does not call itself.
  LevelLog(currentLevel, levelStatus, duration, group, userType, subGroup);
}

// Sends a given duration without using the tracker; mainLevel goes out beside the mini game's own
// levelName.
void QEVAnalytics::LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                       analytics::LevelTrackingStatus levelStatus, int duration, const std::string& group,
                                       const std::string& userType, const std::string& subGroup, const std::string& mainLevel) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "level_log_for_mini_game");
  event.Add("gameName", miniGameName);
  event.Add("mainLevel", mainLevel);
  event.Add("levelName", levelName);
  event.Add("levelStatus", ToText(levelStatus));
  event.Add("duration", duration);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  Deliver(*client, event);
}

// The tracker is given both names, so the closing call must repeat the game and level name used at
// the start. mainLevel takes no part in the timing and is only sent.
void QEVAnalytics::LevelLogForMiniGame(const std::string& miniGameName, const std::string& levelName,
                                       analytics::LevelTrackingStatus levelStatus, const std::string& group,
                                       const std::string& userType, const std::string& subGroup, const std::string& mainLevel) {
  int duration = 0;
  if (levelStatus == analytics::LevelTrackingStatus::start) {
    QEVLevelMiniGameDuration::StartLevel(miniGameName, levelName);
  } else {
    duration = QEVLevelMiniGameDuration::EndLevel(miniGameName, levelName);
  }
  LevelLogForMiniGame(miniGameName, levelName, levelStatus, duration, group, userType, subGroup, mainLevel);
}

void QEVAnalytics::TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                                analytics::TaskQuestStatus status, int duration, const std::string& group,
                                const std::string& userType, const std::string& subGroup) {
  // Comes before the client check, so a blank task name is reported even when no client exists.
  if (IsBlank(taskName)) {
    engine::Debug::LogError("taskName is null or empty!!");
    return;
  }
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "task_quest_log");
  event.Add("targetLevel", targetLevel);
  event.Add("taskName", taskName);
  event.Add("taskPriority", taskPriority);
  event.Add("status", ToText(status));
  event.Add("duration", duration);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  Deliver(*client, event);
}

void QEVAnalytics::TaskQuestLog(const std::string& targetLevel, const std::string& taskName, int taskPriority,
                                analytics::TaskQuestStatus status, const std::string& group, const std::string& userType,
                                const std::string& subGroup) {
  // The forwarded call checks the name again, but that would be too late: without this test a
  // blank name would already have reached the tracker.
  if (IsBlank(taskName)) {
    engine::Debug::LogError("taskName is null or empty!!");
    return;
  }
  int duration = 0;
  if (status == analytics::TaskQuestStatus::start) {
    QEVTaskQuestDuration::StartTask(taskName);
  } else if (status == analytics::TaskQuestStatus::done) {
    // The duration must be read before RemoveTask, which drops the entry it is read from.
    duration = QEVTaskQuestDuration::GetTaskDuration(taskName);
    QEVTaskQuestDuration::RemoveTask(taskName);
  } else {
    // Taken by candone and by values outside the enum. The task stays in the tracker, so a later
    // done can still read its duration.
    duration = QEVTaskQuestDuration::GetTaskDuration(taskName);
  }
  TaskQuestLog(targetLevel, taskName, taskPriority, status, duration, group, userType, subGroup);
}

void QEVAnalytics::AdImpressionLog(const std::string& targetLevel, const std::string& adPlatform, const std::string& adSource,
                                   const std::string& adType, double value, const std::string& group,
                                   const std::string& userType, const std::string& subGroup) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "ad_impression_log");
  event.Add("targetLevel", targetLevel);
  event.Add("adPlatform", adPlatform);
  event.Add("adSource", adSource);
  event.Add("adType", adType);
  event.Add("value", value);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  Deliver(*client, event);
}

void QEVAnalytics::AdImpressionLog(const std::string& targetLevel, analytics::AdPlatform adPlatform, const std::string& adSource,
                                   const std::string& adType, double value, const std::string& group,
                                   const std::string& userType, const std::string& subGroup) {
  // Both overloads thus send the platform as text: AdPlatform::Applovin goes out as "Applovin".
  AdImpressionLog(targetLevel, ToText(adPlatform), adSource, adType, value, group, userType, subGroup);
}

// The ad kind is added as an int, while the action is added as number text, so a click is "2" and
// not "click". Unlike in most logs here, group and userType have no default.
void QEVAnalytics::AdsLog(const std::string& targetLevel, int adType, const std::string& adWhere, const std::string& group,
                          const std::string& userType, analytics::AdActionType actionType, const std::string& subGroup) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "ads_log");
  event.Add("targetLevel", targetLevel);
  event.Add("adType", adType);
  event.Add("adWhere", adWhere);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  event.Add("actionType", Number(actionType));
  Deliver(*client, event);
}

void QEVAnalytics::AdsLog(const std::string& targetLevel, analytics::AdType adType, const std::string& adWhere,
                          const std::string& group, const std::string& userType, analytics::AdActionType actionType,
                          const std::string& subGroup) {
  // The enum's number is what is sent, MREC being 8; a kind without an enum member can use the int
  // overload directly.
  AdsLog(targetLevel, static_cast<int>(adType), adWhere, group, userType, actionType, subGroup);
}

// The direction is carried by flowType, "1" for earn and "2" for spend. The amount is added as it
// came, sign included, with no check against that direction.
void QEVAnalytics::ResourceLog(const std::string& targetLevel, analytics::FlowType flowType, const std::string& currency,
                               const std::string& source, const std::string& sourceDetail, std::int64_t amount,
                               const std::string& group, const std::string& userType, const std::string& subGroup) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "resource_log");
  event.Add("targetLevel", targetLevel);
  event.Add("flowType", Number(flowType));
  event.Add("currency", currency);
  event.Add("source", source);
  event.Add("sourceDetail", sourceDetail);
  event.Add("amount", amount);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  Deliver(*client, event);
}

// Here subGroup comes before userType in the arguments, the reverse of the level, task, ad and
// resource logs. All are strings, so swapped arguments would compile unnoticed.
void QEVAnalytics::FunnelLog(const std::string& funnelName, int priority, const std::string& actionName,
                             const std::string& group, const std::string& subGroup, const std::string& userType) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  EventWriter event = Stamped(*client, "funnel_log");
  event.Add("funnelName", funnelName);
  event.Add("actionName", actionName);
  event.Add("priority", priority);
  event.Add("group", group);
  event.Add("subGroup", subGroup);
  event.Add("userType", userType);
  Deliver(*client, event);
}

void QEVAnalytics::CounterLog(const std::vector<CounterItem>& counters, const std::string& counterType,
                              const std::string& group, const std::string& subGroup, const std::string& userType,
                              const std::string& mainLevel) {
  // Saves the summing when the event would be dropped anyway; LogEvent fetches the client again
  // for itself.
  if (!QEVClient::GetInstance()) return;
  std::vector<std::pair<std::string, std::int64_t>> sums;
  for (const CounterItem& counter : counters) {
    // A linear search over a vector keeps the order of first occurrence, which a sorted map would
    // lose. Counters coins 5, gems 1, coins 3 become coins 8, gems 1.
    auto it = std::find_if(sums.begin(), sums.end(), [&](const auto& sum) { return sum.first == counter.paramterName; });
    if (it == sums.end()) {
      sums.emplace_back(counter.paramterName, counter.value);
    } else {
      // Wraps like the backend's 64-bit sum rather than overflowing.
      it->second = static_cast<std::int64_t>(static_cast<std::uint64_t>(it->second) + static_cast<std::uint64_t>(counter.value));
    }
  }
  std::vector<Parameter> parameters;
  // Room for the five fixed parameters below and one per distinct counter name; adjust the 5 when
  // adding another.
  parameters.reserve(5 + sums.size());
  parameters.emplace_back("counterType", counterType);
  parameters.emplace_back("group", group);
  parameters.emplace_back("subGroup", subGroup);
  parameters.emplace_back("userType", userType);
  parameters.emplace_back("mainLevel", mainLevel);
  for (auto& [name, sum] : sums) parameters.emplace_back(std::move(name), sum);
  // Counter names come from the caller, so they need LogEvent's parameter check: a counter with an
  // empty name is dropped there and the others are still sent.
  LogEvent("counter_log", std::move(parameters));
}

void QEVAnalytics::NotificationLocalClickLog(const std::string& channelId, const std::string& notificationId,
                                             const std::string& data, const std::string& title,
                                             const std::optional<KindedDateTime>& deliverTime) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  // Stays empty when no delivery time is given, so pushTime is still sent, as empty text.
  std::string pushTime;
  if (deliverTime) pushTime = std::to_string(ToTicks(deliverTime->isUtc ? deliverTime->value : LocalToUtc(deliverTime->value)));
  EventWriter event = Stamped(*client, "notification_local_click");
  event.Add("channelId", channelId);
  event.Add("notificationId", notificationId);
  event.Add("data", data);
  event.Add("title", title);
  event.Add("pushTime", pushTime);
  // Read from UtcNow, whereas utcTime comes from the client's server time, so the two can differ
  // within one event.
  event.Add("clickTime", ToTicks(UtcNow()));
  Deliver(*client, event);
}

// SessionTimeRequest looks for both placeholders by their exact text. If one were missing, find
// would return npos and string::replace would throw std::out_of_range.
std::string QEVAnalytics::LogSessionTimeUrl() {
  return DomainHelper::FormatUrl(DomainHelper::domainSessionTime.Get(),
                                 "/api/analytic/log/sessiontime?duration={0}&isFirstSessionTime={1}");
}

std::optional<RequestInfo> QEVAnalytics::SessionTimeRequest(bool isNewUser) {
  // Called ahead of both tests, so the session is closed even when no request results.
  const int seconds = QEVSessionTime::GetDuration();
  if (seconds <= 0 || !QEVClient::GetInstance()) return std::nullopt;
  // Asked on its own line because inside the && below it would be skipped for a user who is not
  // new.
  const bool first = QEVSessionTime::IsFirstSessionTime();
  std::string url = LogSessionTimeUrl();
  url.replace(url.find("{0}"), 3, std::to_string(seconds));
  // The flag is true only for a new user's first session; 75 seconds of it give
  // "duration=75&isFirstSessionTime=True".
  url.replace(url.find("{1}"), 3, isNewUser && first ? "True" : "False");
  return RequestInfo(std::move(url), "GET");
}

void QEVAnalytics::SessionTimeLog(bool isNewUser) {
  std::optional<RequestInfo> request = SessionTimeRequest(isNewUser);
  if (!request) return;
  // Needs no null test: a request is returned only if the client existed a moment ago in the same
  // call.
  QEVClient* client = QEVClient::GetInstance();
  client->StartCoroutine(client->SendRequest<std::string>(std::move(*request), nullptr, nullptr, true));
}

void QEVAnalytics::TimePlayRealTimeLog(float timePlay) {
  // As a float the limit rounds up to 2147483648, the first value too large for an int, so >=
  // turns it away before the cast. NaN and infinity are dropped as well.
  if (!std::isfinite(timePlay) || timePlay >= 2147483647.0f) return;
  const int seconds = static_cast<int>(timePlay);
  // The cast cuts the fraction: 59.9 is sent as 59, and 0.9 becomes 0 and is dropped.
  if (seconds <= 0) return;
  engine::Debug::Log("TimePlayRealTimeLog: " + std::to_string(seconds));
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  // InitEventType has no entry for this name, so under the default table it is batched.
  EventWriter event = Stamped(*client, "time_play_realtime_log");
  event.Add("duration", seconds);
  Deliver(*client, event);
}

}  // namespace qev
