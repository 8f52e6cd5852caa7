#pragma once
// Leaderboards: the raw answer (rows as "|"-separated texts) and the parsed form handed to callers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/serializable_object.h"

namespace qev {

class LeaderboardInfoRaw : public SerializableObject<LeaderboardInfoRaw> {
 public:
  std::optional<std::string> username;
  std::optional<std::string> avatar;
  std::int64_t score = 0;
  std::int32_t rank = 0;
  std::int32_t limit = 0;
  std::optional<std::vector<std::string>> leaderboard = std::vector<std::string>{};

  ENGINE_JSON_FIELDS(username, avatar, score, rank, limit, leaderboard)
};

class LeaderboardItem : public SerializableObject<LeaderboardItem> {
 public:
  LeaderboardItem() = default;
  // Fields: countryCode|country|userId|userName|avatar|score[|self flag "0"|...].
  // Throws std::invalid_argument for a row of fewer than six fields.
  explicit LeaderboardItem(const std::string& rawData);

  std::string countryCode;
  std::string country;
  std::string userId;
  std::string userName;
  std::string avatar;
  std::int64_t score = 0;
  bool isSelf = false;

  ENGINE_JSON_FIELDS(countryCode, country, userId, userName, avatar, score, isSelf)
};

class LeaderboardInfo : public SerializableObject<LeaderboardInfo> {
 public:
  LeaderboardInfo() = default;
  // Throws std::invalid_argument when the raw row list is absent, or for a malformed row.
  explicit LeaderboardInfo(const LeaderboardInfoRaw& raw);

  std::optional<std::string> username;
  std::optional<std::string> avatar;
  std::int64_t score = 0;
  std::int32_t rank = 0;
  std::int32_t limit = 0;
  std::vector<LeaderboardItem> leaderboard;

  ENGINE_JSON_FIELDS(username, avatar, score, rank, limit, leaderboard)
};

}  // namespace qev
