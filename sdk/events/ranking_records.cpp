/*
 * Parses the bar-separated texts of ranking answers into typed records, letting the first
 * malformed band or row throw out of the whole conversion rather than be skipped.
 */
#include "sdk/events/ranking_records.h"

#include <stdexcept>
#include <string_view>

#include "sdk/utilities/text.h"

namespace qev::ranking {

// Parts after the second are ignored: "1|3" gives fromTop 1 and toTop 3, while "5" throws because
// it splits into one part.
RewardTopData::RewardTopData(const RewardTopRawData& raw) : reward(raw.reward) {
  const std::vector<std::string_view> ranks = Split(raw.topRange, '|');
  if (ranks.size() < 2) throw std::invalid_argument("reward band '" + raw.topRange + "' has no last rank");
  fromTop = TryParseInt32(ranks[0]).value_or(0);
  toTop = TryParseInt32(ranks[1]).value_or(0);
}

std::vector<RewardTopData> ParseRewards(const std::vector<RewardTopRawData>& raws) {
  std::vector<RewardTopData> rewards;
  rewards.reserve(raws.size());
  for (const RewardTopRawData& band : raws) rewards.emplace_back(band);
  return rewards;
}

UserData::UserData(const std::string& row) {
  const std::vector<std::string_view> fields = Split(row, '|');
  if (fields.size() < 4) throw std::invalid_argument("player row has fewer than four fields");
  userId = fields[0];
  userName = fields[1];
  avatar = fields[2];
  score = TryParseInt32(fields[3]).value_or(0);
  // Only the presence of a fifth field counts, not its text, so "u1|Ann|pic|120|0" still sets
  // isSelf.
  isSelf = fields.size() > 4;
}

EventFinishedData::EventFinishedData(const EventFinishedRawData& raw)
    : id(raw.id), top(raw.top), reward(raw.reward), milestones(raw.milestones) {
  topPlayerDatas.reserve(raw.topPlayerRawDatas.size());
  for (const std::string& row : raw.topPlayerRawDatas) topPlayerDatas.emplace_back(row);
}

}  // namespace qev::ranking
