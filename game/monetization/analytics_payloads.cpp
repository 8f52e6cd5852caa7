/*
 * Turns each payload record into an ordered list of name and text pairs, with the event name
 * first. The two Text overloads translate enum values into the words that are sent, and the Fields
 * methods place them beside the optional texts unchanged.
 */
#include "game/monetization/analytics_payloads.h"

namespace {
// NONE becomes the text "NONE", not an empty optional, so whoever leaves it out has to compare the
// text. Only a value outside the enumerators gives nullopt.
std::optional<std::string> Text(STATUS_RESULT status) {
  switch (status) {
    case STATUS_RESULT::NONE: return "NONE";
    case STATUS_RESULT::_fail: return "_fail";
    case STATUS_RESULT::_success: return "_success";
  }
  return std::nullopt;
}
std::optional<std::string> Text(Feature_LEVEL_STATUS::USE_HINT hint) {
  switch (hint) {
    case Feature_LEVEL_STATUS::USE_HINT::NONE: return "NONE";
    case Feature_LEVEL_STATUS::USE_HINT::_yes: return "_yes";
    case Feature_LEVEL_STATUS::USE_HINT::_no: return "_no";
  }
  return std::nullopt;
}
}  // namespace

std::vector<PayloadField> Feature_LEVEL_STATUS::Fields() const {
  // The event name is a literal, so assigning the EventName member does not change what is listed.
  // Here it is "level_pass", which differs from the struct's name.
  return {{"EventName", "level_pass"}, {"Level", Level}, {"FailCount", FailCount}, {"UseHint", Text(UseHint)}};
}

std::vector<PayloadField> Feature_SESSION_START::Fields() const {
  return {{"EventName", "session_start"}, {"Level", Level}, {"FailCount", FailCount}};
}

std::vector<PayloadField> Feature_SESSION_END::Fields() const {
  return {{"EventName", "session_end"}, {"Level", Level}, {"FailCount", FailCount}};
}

std::vector<PayloadField> Feature_ADS_REWARD::Fields() const {
  return {{"EventName", "ads_reward"}, {"AdsStatus", Text(AdsStatus)}, {"AdsPosition", AdsPosition}};
}

std::vector<PayloadField> Feature_ADS_INTER::Fields() const {
  return {{"EventName", "ads_inter"}, {"AdsStatus", Text(AdsStatus)}, {"AdsPosition", AdsPosition}};
}

std::vector<PayloadField> Feature_ADS_OPEN_APP::Fields() const {
  return {{"EventName", "ads_open_app"}, {"AdsStatus", Text(AdsStatus)}, {"AdsPosition", AdsPosition}};
}

std::vector<PayloadField> STATUS_ADS_INTER_LOAD::Fields() const {
  // A load has no screen position, so only the status follows the name.
  return {{"EventName", "status_ads_inter_load"}, {"AdsStatus", Text(AdsStatus)}};
}

std::vector<PayloadField> STATUS_ADS_REWARD_LOAD::Fields() const {
  return {{"EventName", "status_ads_reward_load"}, {"AdsStatus", Text(AdsStatus)}};
}
