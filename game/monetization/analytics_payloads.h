/*
 * Defines one record type per analytics event, all readable through a common base. A caller
 * creates a record, fills in the members it knows and passes it on, as the app-open ad does with
 * FirebaseManager::LogEvent. The receiver needs only the virtual Fields() and not the concrete
 * type. Members left untouched keep defaults that mean "not given".
 */
#pragma once
// The game's analytics payload records. Each lists its fields in declared order with their names;
// the first is the event name, every other kept field becomes a text parameter of that name.
// Absent text fields and enum members NONE are left out.

#include <optional>
#include <string>
#include <utility>
#include <vector>

// One name and its text. An absent value differs from an empty string, which is still a value.
struct PayloadField {
  std::string name;
  std::optional<std::string> value;
};

class AnalyticsPayload {
 public:
  // Virtual so that a record can be deleted through a pointer to the base.
  virtual ~AnalyticsPayload() = default;
  virtual std::vector<PayloadField> Fields() const = 0;
};

struct Feature_LEVEL_STATUS : AnalyticsPayload {
  // The single enumerator is spelled like the event text, but Fields() writes its own literal, so
  // a rename has to be made in both places.
  enum class EVENT_NAME { level_pass = 0 };
  enum class USE_HINT { NONE = 0, _yes = 1, _no = 2 };
  EVENT_NAME EventName = EVENT_NAME::level_pass;
  // Held as text, so the caller converts numbers before storing them.
  std::optional<std::string> Level;
  std::optional<std::string> FailCount;
  USE_HINT UseHint = USE_HINT::NONE;
  std::vector<PayloadField> Fields() const override;
};

struct Feature_SESSION_START : AnalyticsPayload {
  enum class EVENT_NAME { session_start = 0 };
  EVENT_NAME EventName = EVENT_NAME::session_start;
  std::optional<std::string> Level;
  std::optional<std::string> FailCount;
  std::vector<PayloadField> Fields() const override;
};

struct Feature_SESSION_END : AnalyticsPayload {
  enum class EVENT_NAME { session_end = 0 };
  EVENT_NAME EventName = EVENT_NAME::session_end;
  std::optional<std::string> Level;
  std::optional<std::string> FailCount;
  std::vector<PayloadField> Fields() const override;
};

// The outcome of an ad request as the ad payloads report it.
enum class STATUS_RESULT { NONE = 0, _fail = 1, _success = 2 };

struct Feature_ADS_REWARD : AnalyticsPayload {
  enum class EVENT_NAME { ads_reward = 0 };
  using STATUS_RESULT = ::STATUS_RESULT;
  EVENT_NAME EventName = EVENT_NAME::ads_reward;
  // Stays NONE until the caller sets an outcome.
  STATUS_RESULT AdsStatus = STATUS_RESULT::NONE;
  std::optional<std::string> AdsPosition;
  std::vector<PayloadField> Fields() const override;
};

struct Feature_ADS_INTER : AnalyticsPayload {
  enum class EVENT_NAME { ads_inter = 0 };
  using STATUS_RESULT = ::STATUS_RESULT;
  EVENT_NAME EventName = EVENT_NAME::ads_inter;
  STATUS_RESULT AdsStatus = STATUS_RESULT::NONE;
  std::optional<std::string> AdsPosition;
  std::vector<PayloadField> Fields() const override;
};

struct Feature_ADS_OPEN_APP : AnalyticsPayload {
  enum class EVENT_NAME { ads_open_app = 0 };
  using STATUS_RESULT = ::STATUS_RESULT;
  EVENT_NAME EventName = EVENT_NAME::ads_open_app;
  STATUS_RESULT AdsStatus = STATUS_RESULT::NONE;
  std::optional<std::string> AdsPosition;
  std::vector<PayloadField> Fields() const override;
};

// Reports the result of loading an interstitial, apart from Feature_ADS_INTER, and therefore
// carries no position.
struct STATUS_ADS_INTER_LOAD : AnalyticsPayload {
  enum class EVENT_NAME { status_ads_inter_load = 0 };
  using STATUS_RESULT = ::STATUS_RESULT;
  EVENT_NAME EventName = EVENT_NAME::status_ads_inter_load;
  STATUS_RESULT AdsStatus = STATUS_RESULT::NONE;
  std::vector<PayloadField> Fields() const override;
};

struct STATUS_ADS_REWARD_LOAD : AnalyticsPayload {
  enum class EVENT_NAME { status_ads_reward_load = 0 };
  using STATUS_RESULT = ::STATUS_RESULT;
  EVENT_NAME EventName = EVENT_NAME::status_ads_reward_load;
  STATUS_RESULT AdsStatus = STATUS_RESULT::NONE;
  std::vector<PayloadField> Fields() const override;
};
