/*
 * Parses raw leaderboard rows into items, keeping their order; one short row makes the whole
 * LeaderboardInfo constructor throw, so no partial board results.
 */
#include "sdk/models/leaderboard.h"

#include <stdexcept>
#include <string_view>

#include "sdk/utilities/text.h"

namespace qev {

LeaderboardItem::LeaderboardItem(const std::string& rawData) {
  const std::vector<std::string_view> fields = Split(rawData, '|');
  if (fields.size() < 6) throw std::invalid_argument("leaderboard row has fewer than six fields");
  countryCode = fields[0];
  country = fields[1];
  userId = fields[2];
  userName = fields[3];
  avatar = fields[4];
  // A score that does not parse leaves the default 0 and keeps the row.
  if (auto parsed = TryParseInt64(fields[5])) score = *parsed;
  // The row "DE|Germany|u7|Player|a.png|120|0" gives score 120 and isSelf true; without the last
  // field isSelf stays false.
  if (fields.size() >= 7) isSelf = fields[6] == "0";
}

LeaderboardInfo::LeaderboardInfo(const LeaderboardInfoRaw& raw)
    : username(raw.username), avatar(raw.avatar), score(raw.score), rank(raw.rank), limit(raw.limit) {
  if (!raw.leaderboard) throw std::invalid_argument("leaderboard rows are missing");
  leaderboard.reserve(raw.leaderboard->size());
  for (const std::string& row : *raw.leaderboard) leaderboard.emplace_back(row);
}

}  // namespace qev
