// The tour's console texts of records that carry no field list of their own: each is copied into a
// plain record with one, and written by the engine's JSON writer.

#include <chrono>
#include <cstdio>

#include "engine/json/json.h"
#include "samples/tour/qev_sample.h"
#include "sdk/extension/json_helper.h"

namespace samples {
namespace {

// These records are filled by position from brace lists, so member order matters: swapping fromTop
// and toTop, both std::int32_t, would still compile and write each value under the other's name. A
// new field needs a place in the struct, in its field list and in the initializer that fills it.
struct RewardRecord {
  std::int32_t fromTop = 0;
  std::int32_t toTop = 0;
  std::string reward;
  ENGINE_JSON_FIELDS(fromTop, toTop, reward)
};

struct UserRecord {
  std::string userId;
  std::string userName;
  std::string avatar;
  std::int32_t score = 0;
  bool isSelf = false;
  ENGINE_JSON_FIELDS(userId, userName, avatar, score, isSelf)
};

struct ProgressEventRecord {
  std::string id;
  std::string scoreType;
  std::string triggerPoint;
  std::int32_t eventType = 0;
  std::int64_t endTime = 0;
  std::int64_t endClaimTime = 0;
  std::string milestones;
  std::vector<RewardRecord> rewards;
  ENGINE_JSON_FIELDS(id, scoreType, triggerPoint, eventType, endTime, endClaimTime, milestones, rewards)
};

// No triggerPoint here, unlike ProgressEventRecord: sharing one struct would write that key,
// empty, for timeline events too.
struct TimelineEventRecord {
  std::string id;
  std::string scoreType;
  std::int32_t eventType = 0;
  std::int64_t endTime = 0;
  std::int64_t endClaimTime = 0;
  std::string milestones;
  std::vector<RewardRecord> rewards;
  ENGINE_JSON_FIELDS(id, scoreType, eventType, endTime, endClaimTime, milestones, rewards)
};

// Has neither triggerPoint nor milestones, so a season's text shows neither key.
struct SeasonEventRecord {
  std::string id;
  std::string scoreType;
  std::int32_t eventType = 0;
  std::int64_t endTime = 0;
  std::int64_t endClaimTime = 0;
  std::vector<RewardRecord> rewards;
  ENGINE_JSON_FIELDS(id, scoreType, eventType, endTime, endClaimTime, rewards)
};

struct FinishedEventRecord {
  std::string id;
  std::int32_t top = 0;
  std::string reward;
  std::string milestones;
  std::vector<UserRecord> topPlayerDatas;
  ENGINE_JSON_FIELDS(id, top, reward, milestones, topPlayerDatas)
};

// Keeps the order of the input; an empty list gives an empty vector, so the event's text still has
// its rewards field.
std::vector<RewardRecord> Rewards(const std::vector<qev::ranking::RewardTopData>& rewards) {
  std::vector<RewardRecord> out;
  for (const auto& r : rewards) out.push_back({r.fromTop, r.toTop, r.reward});
  return out;
}

std::vector<UserRecord> Users(const std::vector<qev::ranking::UserData>& users) {
  std::vector<UserRecord> out;
  for (const auto& u : users) out.push_back({u.userId, u.userName, u.avatar, u.score, u.isSelf});
  return out;
}

}  // namespace

std::string EventJson(const qev::QEVEventProgress::EventData& e) {
  return engine::json::ToJson(ProgressEventRecord{e.id, e.scoreType, e.triggerPoint, e.eventType, e.endTime, e.endClaimTime,
                                                  e.milestones, Rewards(e.rewards)});
}

std::string EventJson(const qev::QEVEventTimeline::EventData& e) {
  return engine::json::ToJson(
      TimelineEventRecord{e.id, e.scoreType, e.eventType, e.endTime, e.endClaimTime, e.milestones, Rewards(e.rewards)});
}

std::string EventJson(const qev::ranking::EventFinishedData& e) {
  return engine::json::ToJson(FinishedEventRecord{e.id, e.top, e.reward, e.milestones, Users(e.topPlayerDatas)});
}

std::string SeasonJson(const qev::QEVLeaderboadSeason::EventData& e) {
  return engine::json::SerializeObject(SeasonEventRecord{e.id, e.scoreType, e.eventType, e.endTime, e.endClaimTime, Rewards(e.rewards)});
}

// The rows go through Users first because the writer needs a type with a field list, which
// UserRecord has.
std::string RowsJson(const std::vector<qev::ranking::UserData>& rows) {
  return qev::JsonHelper::ArrayToJsonString(Users(rows));
}

// Writes month/day/year and a 24-hour clock in UTC, with no time zone applied: 5 March 2024,
// 14:07:09.8 gives "03/05/2024 14:07:09".
std::string DateTimeText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Rounding down, not toward zero, keeps times before 1970 right: one second before the epoch
  // falls on day -1 with 86399 seconds left, giving 12/31/1969 23:59:59.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  char buffer[40];
  // The casts match each argument to its format specifier, as a variadic call does not convert
  // them. A four-digit year takes 19 characters plus the terminator, well within the buffer.
  std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d %02ld:%02ld:%02lld", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()), static_cast<long>(clock.hours().count()),
                static_cast<long>(clock.minutes().count()), static_cast<long long>(clock.seconds().count()));
  return buffer;
}

}  // namespace samples
